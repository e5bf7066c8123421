// Opening, changing and closing a connection, and the status window it brings.
#include <fstream>
#include <string>
#include <thread>

#include "platform/input.h"
#include "platform/screen.h"
#include "turnix_fixture.h"

namespace turnixtest {
namespace {

using TurnixConnectionTest = TurnixTest;

bool mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(TurnixConnectionTest, OpeningShowsAnAlwaysOnTopWindowAtTheLowerRightThatClosingDestroys) {
    openAsProgram();
    HWND window = status();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetActiveWindow(), target) << "showing the status window keeps the program active";

    RECT rect{};
    GetWindowRect(window, &rect);
    const SIZE screen = platform::screen::size();
    EXPECT_GT(rect.left, screen.cx / 2);
    EXPECT_GT(rect.top, screen.cy / 2);
    EXPECT_LE(rect.right, screen.cx);
    EXPECT_LE(rect.bottom, screen.cy);
    // Twelve lines and a caption fit in it.
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_GE(client.bottom, 22 + 12 * 20);

    EXPECT_EQ(close(connection), 1u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(close(connection), 0u) << "a closed connection is gone";
    connection = 0;
}

// The pointer that turned the wheel over one view must still be over the window in the next.
TEST_F(TurnixConnectionTest, TheWindowKeepsItsPlaceWhileTheViewChangesAndShrinksInTheLaunchState) {
    openAsProgram();
    RECT withList{};
    GetWindowRect(status(), &withList);
    HintData hint("Color");
    ASSERT_EQ(change(connection, kTurnixModeHint, &hint.descriptor), 1u);
    RECT withHint{};
    GetWindowRect(status(), &withHint);
    EXPECT_TRUE(EqualRect(&withHint, &withList));

    ASSERT_EQ(launchState(connection), 1u);
    RECT launched{};
    GetWindowRect(status(), &launched);
    EXPECT_GT(launched.top, withList.top);
    EXPECT_EQ(launched.bottom, withList.bottom) << "it stays at the lower right";
}

TEST_F(TurnixConnectionTest, OpeningIsRefusedWithoutAWindowAModeOrADescriptor) {
    EXPECT_EQ(open(nullptr, kTurnixModeHint, &emptyHint.descriptor), 0u);
    EXPECT_EQ(open(target, 0x200, &emptyHint.descriptor), 0u);
    EXPECT_EQ(open(target, kTurnixModeHint, nullptr), 0u);
    OtListDescriptor damaged = items.descriptor;
    damaged.end = 0;
    EXPECT_EQ(open(target, kTurnixModeList, &damaged), 0u);
    // A list is as good a start as a hint.
    connection = open(target, kTurnixModeList, &items.descriptor);
    EXPECT_NE(connection, 0u);
}

TEST_F(TurnixConnectionTest, CallsWithAConnectionThatIsNotOneAreRefused) {
    openAsProgram();
    const DWORD notOne[] = {0u, HandleToULong(target), connection + 1, 0xFFFFFFFFu};
    for (DWORD other : notOne) {
        SCOPED_TRACE(other);
        EXPECT_EQ(change(other, kTurnixModeList, &items.descriptor), 0u);
        EXPECT_EQ(changeOnShift(other, kTurnixModeList, &buttons.descriptor), 0u);
        EXPECT_EQ(defaultItem(other, 1), 0u);
        EXPECT_EQ(defaultItemOnShift(other, 1), 0u);
        EXPECT_EQ(launchState(other), 0u);
        EXPECT_EQ(close(other), 0u);
    }
    EXPECT_TRUE(IsWindow(target));
    EXPECT_TRUE(IsWindow(status()));
}

TEST_F(TurnixConnectionTest, AnotherThreadCannotWorkTheConnection) {
    openAsProgram();
    DWORD answers[3] = {1, 1, 1};
    std::thread other([&] {
        answers[0] = change(connection, kTurnixModeList, &items.descriptor);
        answers[1] = launchState(connection);
        answers[2] = close(connection);
    });
    other.join();
    EXPECT_EQ(answers[0], 0u);
    EXPECT_EQ(answers[1], 0u);
    EXPECT_EQ(answers[2], 0u);
    EXPECT_TRUE(IsWindow(status()));
}

TEST_F(TurnixConnectionTest, TheLibraryLoadsAgainAfterItWasUnloaded) {
    openAsProgram();
    EXPECT_EQ(close(connection), 1u);
    connection = 0;
    ASSERT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(mapped("libTurnix.so")) << "the library really left the process";
    module = LoadLibraryA(TURNIX_PATH);
    ASSERT_NE(module, nullptr);
    bind();
    openAsProgram();
    EXPECT_TRUE(IsWindowVisible(status()));
    // The new window runs the reloaded code: the wheel over it still turns.
    platform::input::mouseMove(linePoint(0).x, linePoint(0).y);
    platform::input::mouseWheel(-WHEEL_DELTA);
    EXPECT_EQ(codes(), (std::vector<Code>{{kTurnixCodeMove, 1}}));
}

TEST_F(TurnixConnectionTest, ChangingTheDefaultItemNeedsAListAndAnItemInIt) {
    connection = open(target, kTurnixModeHint, &emptyHint.descriptor);
    ASSERT_NE(connection, 0u);
    EXPECT_EQ(defaultItem(connection, 0), 0u) << "no list handed over yet";
    EXPECT_EQ(defaultItemOnShift(connection, 0), 0u);
    ASSERT_EQ(change(connection, kTurnixModeList, &items.descriptor), 1u);
    ASSERT_EQ(changeOnShift(connection, kTurnixModeList, &buttons.descriptor), 1u);
    EXPECT_EQ(defaultItem(connection, 11), 1u);
    EXPECT_EQ(defaultItem(connection, 12), 0u);
    EXPECT_EQ(defaultItemOnShift(connection, 3), 1u);
    EXPECT_EQ(defaultItemOnShift(connection, 4), 0u);
    EXPECT_EQ(changeOnShift(connection, kTurnixModeHint, &emptyHint.descriptor), 0u)
        << "the shifted state shows a list";
}

std::string lineText(HWND window, int line) {
    const auto length = SendMessageA(window, LB_GETTEXTLEN, line, 0);
    if (length == LB_ERR) {
        return "<none>";
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const auto copied =
        SendMessageA(window, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::vector<std::string> linesOf(HWND window) {
    std::vector<std::string> lines;
    const auto count = SendMessageA(window, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        lines.push_back(lineText(window, static_cast<int>(i)));
    }
    return lines;
}

// Assistive tools read the lines as a list box's items, the current entry selected.
TEST_F(TurnixConnectionTest, TheLinesReadAsAListWithTheCurrentEntrySelected) {
    openAsProgram();
    HWND window = status();
    EXPECT_EQ(linesOf(window), items.texts);
    EXPECT_EQ(SendMessageA(window, LB_GETCURSEL, 0, 0), 0);
    ASSERT_EQ(defaultItem(connection, 3), 1u);
    EXPECT_EQ(SendMessageA(window, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(lineText(window, static_cast<int>(items.texts.size())), "<none>");

    // The hint has no current line; its texts are the lines.
    HintData hint("Color");
    hint.detail = "32";
    hint.descriptor.detail = hint.detail.c_str();
    ASSERT_EQ(change(connection, kTurnixModeHint, &hint.descriptor), 1u);
    EXPECT_EQ(linesOf(window), (std::vector<std::string>{"32", "+", "OK", "-"}));
    EXPECT_EQ(SendMessageA(window, LB_GETCURSEL, 0, 0), LB_ERR);
}

} // namespace
} // namespace turnixtest
