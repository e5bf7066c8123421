// The binding to the thumb-wheel library on its own: where it finds the library, which names it
// binds, and the descriptors' words as the library receives them.
#include <cstdlib>
#include <optional>

#include "panel/turnix_library.h"
#include "wheel_fixture.h"

namespace wheeltest {
namespace {

using faketurnix::EntrySeen;
using faketurnix::HintSeen;

using LibraryTest = WheelTest;

// Only compared with what the library recorded; no window is created for this value.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4711));
const TurnixHint kEmptyHint{"", "", "", "", "", 0, 0};
constexpr DWORD kConnection = 0x5A;
// The word the library expects at the end of each list descriptor.
constexpr DWORD kEnd = 0xFFFFFFFF;
// Eight words, two of them pointers at a pointer's alignment.
constexpr std::size_t kListBytes = sizeof(void*) == 8 ? 48 : 32;

// Builds the expected entries, each with the fixed words 16, 0 and 1 around its text.
std::vector<EntrySeen> entries(std::initializer_list<const char*> texts) {
    std::vector<EntrySeen> seen;
    for (const char* text : texts)
        seen.push_back({16, text, 0, 1});
    return seen;
}

// Only the camera library's path is recorded, so Load finds no wheel library. Every operation then
// returns false or 0 and calls nothing, and Unload has nothing to free.
TEST_F(LibraryTest, WithoutTheRegistryValueNothingLoadsAndEveryOperationDoesNothing) {
    recordLibraryPath(); // the camera library's value only
    CTurnixLibrary turnix;
    EXPECT_FALSE(turnix.Load());
    EXPECT_EQ(turnix.module(), nullptr);
    EXPECT_FALSE(turnix.Open(kWindow, kTurnixModeHint, &kEmptyHint));
    EXPECT_EQ(turnix.SelectItem(3), 0u);
    EXPECT_EQ(turnix.ShowItemHint(107), 0u);
    turnix.ShowButtonList();
    turnix.MoveToLaunchState();
    turnix.Close();
    EXPECT_FALSE(turnix.Unload());
}

// The registry value points at a text file, so loading it fails and no call reaches the recorded
// state.
TEST_F(LibraryTest, AValueNamingNoLibraryLoadsNothing) {
    installWheel();
    const std::string notALibrary = (root() / "turnix.txt").string();
    std::FILE* file = std::fopen(notALibrary.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("not a library", file);
    std::fclose(file);
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Orvo Corporation\\Shared Info\\Shared DLLs", 0,
                  KEY_SET_VALUE, &key);
    RegSetValueExA(key, "Turnix.dll", 0, REG_SZ, reinterpret_cast<const BYTE*>(notALibrary.c_str()),
                   static_cast<DWORD>(notALibrary.size() + 1));
    RegCloseKey(key);
    CTurnixLibrary turnix;
    EXPECT_FALSE(turnix.Load());
    EXPECT_EQ(turnix.module(), nullptr);
    EXPECT_FALSE(turnix.Open(kWindow, kTurnixModeHint, &kEmptyHint));
    EXPECT_TRUE(wheel().calls.empty());
}

// The open, the item list with current item 3, the button list and the hint for resource 107 must
// reach the library with these words. The item list has ring 1 and the button list ring 0, and the
// hint's texts are the item name, an empty text, "+", "-" and "OK".
TEST_F(LibraryTest, TheLibraryReceivesTheDescriptorsWordForWord) {
    installWheel();
    CTurnixLibrary turnix;
    ASSERT_TRUE(turnix.Load());
    EXPECT_NE(turnix.module(), nullptr);
    ASSERT_TRUE(turnix.Open(kWindow, kTurnixModeHint, &kEmptyHint));
    turnix.SelectItem(3);
    turnix.ShowButtonList();
    turnix.ShowItemHint(107);

    const auto& calls = wheel().calls;
    ASSERT_EQ(wheel().names(),
              (std::vector<std::string>{"OtOpenTurnix", "OtChangeStatusWindow",
                                        "OtChangeStatusWindowOnShift", "OtChangeStatusWindow"}));
    EXPECT_EQ(calls[0].window, kWindow);
    EXPECT_EQ(calls[0].mode, kTurnixModeHint);
    EXPECT_EQ(calls[0].hint, (HintSeen{{"", "", "", "", ""}, 0, 0}));

    ASSERT_TRUE(calls[1].list);
    const auto& items = *calls[1].list;
    EXPECT_EQ(calls[1].connection, kConnection);
    EXPECT_EQ(calls[1].mode, kTurnixModeList);
    EXPECT_EQ(items.size, 32u);
    EXPECT_TRUE(items.hasEntries);
    EXPECT_EQ(items.count, 12u);
    EXPECT_EQ(items.current, 3u);
    EXPECT_EQ(items.ring, 1u);
    EXPECT_EQ(items.caption, "Vistrel");
    EXPECT_EQ(items.unused, 0u);
    EXPECT_EQ(items.end, kEnd);
    EXPECT_EQ(items.bytes, kListBytes);
    EXPECT_EQ(items.entries,
              entries({"Brightness", "Help", "Cancel", "Default", "OK", "ShutterSpeed",
                       "WhiteBalance", "Field/Frame", "Sharpness", "Color", "Hue", "Contrast"}));

    ASSERT_TRUE(calls[2].list);
    const auto& buttons = *calls[2].list;
    EXPECT_EQ(calls[2].connection, kConnection);
    EXPECT_EQ(calls[2].mode, kTurnixModeList);
    EXPECT_EQ(buttons.size, 32u);
    EXPECT_EQ(buttons.count, 4u);
    EXPECT_EQ(buttons.current, 0u);
    EXPECT_EQ(buttons.ring, 0u);
    EXPECT_EQ(buttons.caption, "Vistrel");
    EXPECT_EQ(buttons.unused, 0u);
    EXPECT_EQ(buttons.end, kEnd);
    EXPECT_EQ(buttons.entries, entries({"OK", "Default", "Cancel", "Help"}));

    EXPECT_EQ(calls[3].mode, kTurnixModeHint);
    EXPECT_EQ(calls[3].hint, (HintSeen{{"Color", "", "+", "-", "OK"}, 0, 0}));
}

// The first SelectItem hands over the whole list and returns 1, and a later one only moves the
// current item. After a hint, the next SelectItem (11) hands over the whole list again with 11 as
// its current item.
TEST_F(LibraryTest, TheListIsHandedOverOnceThenOnlyItsCurrentItemMovesUntilAHintReplacesIt) {
    installWheel();
    CTurnixLibrary turnix;
    turnix.Load();
    turnix.Open(kWindow, kTurnixModeHint, &kEmptyHint);
    wheel().calls.clear();
    EXPECT_EQ(turnix.SelectItem(0), 1u);
    turnix.SelectItem(9);
    turnix.ShowItemHint(105);
    turnix.SelectItem(11);
    turnix.SelectItem(2);
    const auto& calls = wheel().calls;
    ASSERT_EQ(wheel().names(),
              (std::vector<std::string>{"OtChangeStatusWindow", "OtChangeListViewDefaultItem",
                                        "OtChangeStatusWindow", "OtChangeStatusWindow",
                                        "OtChangeListViewDefaultItem"}));
    EXPECT_EQ(calls[0].list->current, 0u);
    EXPECT_EQ(calls[1].item, 9u);
    EXPECT_EQ(calls[1].connection, kConnection);
    EXPECT_EQ(calls[2].hint->texts[0], "Contrast");
    EXPECT_EQ(calls[3].mode, kTurnixModeList);
    EXPECT_EQ(calls[3].list->current, 11u);
    EXPECT_EQ(calls[4].item, 2u);
}

// After Close, SelectItem returns 0 and ShowButtonList makes no call. Unload succeeds once and
// fails the second time, when nothing is left to free.
TEST_F(LibraryTest, AClosedConnectionStillReachesLaunchStateAndClose) {
    installWheel();
    CTurnixLibrary turnix;
    turnix.Load();
    turnix.Open(kWindow, kTurnixModeHint, &kEmptyHint);
    turnix.MoveToLaunchState();
    turnix.Close();
    EXPECT_FALSE(turnix.IsOpen());
    // Closed: the status window is left alone.
    EXPECT_EQ(turnix.SelectItem(4), 0u);
    turnix.ShowButtonList();
    EXPECT_TRUE(turnix.Unload());
    EXPECT_EQ(turnix.module(), nullptr);
    EXPECT_FALSE(turnix.Unload());
    ASSERT_EQ(wheel().names(),
              (std::vector<std::string>{"OtOpenTurnix", "OtMoveToLaunchState", "OtCloseTurnix"}));
    EXPECT_EQ(wheel().calls[1].connection, kConnection);
    EXPECT_EQ(wheel().calls[2].connection, kConnection);
}

// The open is answered with 0. The status-window operations make no call, but the launch-state
// move and the close are still called, and they pass connection 0.
TEST_F(LibraryTest, ARefusedOpenLeavesTheStatusWindowAloneButLaunchStateAndCloseGetZero) {
    installWheel();
    wheel().connection = 0;
    CTurnixLibrary turnix;
    turnix.Load();
    EXPECT_FALSE(turnix.Open(kWindow, kTurnixModeHint, &kEmptyHint));
    EXPECT_EQ(turnix.SelectItem(0), 0u);
    EXPECT_EQ(turnix.ShowItemHint(104), 0u);
    turnix.ShowButtonList();
    turnix.MoveToLaunchState();
    turnix.Close();
    ASSERT_EQ(wheel().names(),
              (std::vector<std::string>{"OtOpenTurnix", "OtMoveToLaunchState", "OtCloseTurnix"}));
    EXPECT_EQ(wheel().calls[1].connection, 0u);
    EXPECT_EQ(wheel().calls[2].connection, 0u);
}

// This library lacks two of the names, yet Load and Open still succeed; only the operations whose
// names are missing make no call.
TEST_F(LibraryTest, AMissingNameLeavesOnlyItsOwnOperationSilent) {
    installWheel(kPartialTurnixPath);
    CTurnixLibrary turnix;
    ASSERT_TRUE(turnix.Load());
    ASSERT_TRUE(turnix.Open(kWindow, kTurnixModeHint, &kEmptyHint));
    turnix.SelectItem(0);
    EXPECT_EQ(turnix.SelectItem(5), 0u); // OtChangeListViewDefaultItem is missing
    turnix.MoveToLaunchState();          // and OtMoveToLaunchState
    turnix.Close();
    EXPECT_EQ(wheel().names(),
              (std::vector<std::string>{"OtOpenTurnix", "OtChangeStatusWindow", "OtCloseTurnix"}));
}

// The environment is restored before any assertion, so a failing ASSERT cannot leave LC_ALL set
// for later tests.
TEST_F(LibraryTest, JapaneseTextsAreHandedOverInTheProgramsCodePage) {
    const char* saved = std::getenv("LC_ALL");
    const std::optional<std::string> restore =
        saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    installWheel();
    CTurnixLibrary turnix;
    turnix.Load();
    turnix.Open(kWindow, kTurnixModeHint, &kEmptyHint);
    turnix.SelectItem(0);
    turnix.ShowButtonList();
    turnix.ShowItemHint(111);
    if (restore) {
        ::setenv("LC_ALL", restore->c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
    const auto& calls = wheel().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].list->caption, "カメラ設定");
    EXPECT_EQ(calls[1].list->entries[0].text, "明るさ");
    EXPECT_EQ(calls[1].list->entries[1].text, "ﾍﾙﾌﾟ");
    EXPECT_EQ(calls[1].list->entries[11].text, "ｺﾝﾄﾗｽﾄ");
    EXPECT_EQ(calls[2].list->entries, entries({"OK", "標準に戻す", "ｷｬﾝｾﾙ", "ﾍﾙﾌﾟ"}));
    EXPECT_EQ(calls[3].hint, (HintSeen{{"ｼｬｯﾀｰｽﾋﾟｰﾄﾞ", "", "+", "-", "決定"}, 0, 0}));
}

// The maker's library reads the same words: it accepts every descriptor the program builds.
TEST_F(LibraryTest, TheThumbWheelLibraryAcceptsEveryDescriptor) {
    recordWheelPath(kTurnixPath);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.lpszClassName = "WheelLibraryTestWindow";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "WheelLibraryTestWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CTurnixLibrary turnix;
    ASSERT_TRUE(turnix.Load());
    ASSERT_TRUE(turnix.Open(window, kTurnixModeHint, &kEmptyHint));
    EXPECT_EQ(turnix.SelectItem(3), 1u) << "item list";
    EXPECT_EQ(turnix.SelectItem(11), 1u) << "current item";
    EXPECT_EQ(turnix.ShowItemHint(106), 1u) << "hint";
    EXPECT_EQ(turnix.SelectItem(0), 1u) << "item list again";
    turnix.ShowButtonList();
    turnix.MoveToLaunchState();
    turnix.Close();
    EXPECT_TRUE(turnix.Unload());
    DestroyWindow(window);
}

} // namespace
} // namespace wheeltest
