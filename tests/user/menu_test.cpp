// Pop-up menus on the screen: TrackPopupMenu, and the system menu opened the three ways a
// person opens it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "win/dialog.h"
#include "window_fixture.h"

namespace usertest {
namespace {

constexpr DWORD kFramed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
constexpr UINT kAbout = 0x10;

class MenuTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        platform::input::reset();
    }
    void TearDown() override {
        platform::input::reset();
        WindowTest::TearDown();
    }

    // A window with a system menu that ends in About, as the program builds it.
    HWND framedWindow() {
        HWND window = createTop("Framed", kFramed, 100, 100, 300, 200);
        HMENU menu = GetSystemMenu(window, FALSE);
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, kAbout, "&About Framed");
        return window;
    }

    static std::vector<WPARAM> systemCommands() {
        std::vector<WPARAM> commands;
        for (const auto& delivery : journal().deliveriesOf(WM_SYSCOMMAND)) {
            commands.push_back(delivery.wParam & 0xFFF0);
        }
        return commands;
    }
};

HWND menuWindow() {
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == "#32768") {
            return window;
        }
    }
    return nullptr;
}

// Takes every queued message as a program's loop does, keys translated.
void pumpTranslated() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Runs `work` from inside the next message loop, which is the open menu's: the mouse can only
// be aimed at a menu that is on the screen.
constexpr UINT kWhileOpen = WM_USER + 200;
void whileOpen(HWND owner, std::function<void()> work) {
    onMessage(owner, [work](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == kWhileOpen) {
            work();
            return 0;
        }
        return std::nullopt;
    });
    PostMessageA(owner, kWhileOpen, 0, 0);
}

TEST_F(MenuTest, KeysChooseFromAPopupMenuWhileItsOwnerKeepsTheActivation) {
    HWND owner = createTop("Owner", kFramed, 0, 0, 200, 100);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&First");
    AppendMenuA(menu, MF_STRING, 2, "&Second");
    platform::input::pressKey(VK_DOWN);
    platform::input::pressKey(VK_DOWN);
    platform::input::pressKey(VK_RETURN);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 50, 0, owner, nullptr), 2);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(menuWindow(), nullptr) << "the menu window is gone";
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyMenu(menu);
}

TEST_F(MenuTest, AClickChoosesAndAClickOutsideCloses) {
    HWND owner = createTop("Owner", kFramed, 0, 0, 200, 100);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 7, "&Only");
    // The first line starts a few pixels inside the menu's corner.
    whileOpen(owner, [] { platform::input::click(410, 306); });
    journal().clear();
    EXPECT_EQ(TrackPopupMenu(menu, 0, 400, 300, 0, owner, nullptr), TRUE);
    pump();
    const auto commands = journal().deliveriesOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u) << "without TPM_RETURNCMD the owner hears WM_COMMAND";
    EXPECT_EQ(LOWORD(commands[0].wParam), 7);

    whileOpen(owner, [] { platform::input::click(10, 10); }); // on the owner, off the menu
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 400, 300, 0, owner, nullptr), 0);
    EXPECT_EQ(menuWindow(), nullptr);
    DestroyMenu(menu);
}

TEST_F(MenuTest, TheMenuStaysOnTheScreen) {
    HWND owner = createTop("Owner", kFramed, 0, 0, 200, 100);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&Item");
    RECT placed{};
    whileOpen(owner, [&] {
        GetWindowRect(menuWindow(), &placed);
        platform::input::pressKey(VK_ESCAPE);
    });
    const int right = GetSystemMetrics(SM_CXSCREEN);
    const int bottom = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, right - 2, bottom - 2, 0, owner, nullptr), 0);
    EXPECT_LE(placed.right, right);
    EXPECT_LE(placed.bottom, bottom);
    EXPECT_GT(placed.right - placed.left, 0);
    DestroyMenu(menu);
}

struct OpenWay {
    const char* name;
    void (*open)(HWND window);
};

class SystemMenuWays : public MenuTest, public ::testing::WithParamInterface<OpenWay> {};

TEST_P(SystemMenuWays, OpensAndSendsTheChosenCommandToTheWindow) {
    HWND window = framedWindow();
    SetFocus(window);
    journal().clear();
    GetParam().open(window);
    platform::input::pressKey('A'); // About's mnemonic, read by the open menu
    pumpTranslated();
    EXPECT_EQ(systemCommands().back(), static_cast<WPARAM>(kAbout));
    EXPECT_EQ(menuWindow(), nullptr);
    EXPECT_EQ(GetActiveWindow(), window);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SystemMenuWays,
    ::testing::Values(OpenWay{"AltSpace",
                              [](HWND) {
                                  platform::input::pressKey(VK_SPACE, platform::input::Alt);
                              }},
                      OpenWay{"ClickOnTheIcon",
                              [](HWND window) {
                                  RECT frame{};
                                  GetWindowRect(window, &frame);
                                  platform::input::click(frame.left + 8, frame.top + 8);
                              }},
                      OpenWay{"RightClickOnTheCaption",
                              [](HWND window) {
                                  RECT frame{};
                                  GetWindowRect(window, &frame);
                                  platform::input::click(frame.left + 150, frame.top + 10,
                                                         platform::input::Button::Right);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, EscClosesTheSystemMenuAndLaterKeysReachTheWindow) {
    HWND window = framedWindow();
    SetFocus(window);
    journal().clear();
    platform::input::pressKey(VK_SPACE, platform::input::Alt);
    platform::input::pressKey(VK_ESCAPE);
    platform::input::pressKey('A');
    pumpTranslated();
    EXPECT_EQ(systemCommands(), std::vector<WPARAM>{SC_KEYMENU}) << "no command was chosen";
    EXPECT_EQ(menuWindow(), nullptr);
    bool keyReached = false;
    for (const auto& delivery : journal().deliveriesOf(WM_KEYDOWN)) {
        keyReached = keyReached || delivery.wParam == 'A';
    }
    EXPECT_TRUE(keyReached);
}

TEST_F(MenuTest, MoveFromTheMenuMovesTheWindowByTheKeyboard) {
    HWND window = framedWindow();
    SetFocus(window);
    platform::input::pressKey(VK_SPACE, platform::input::Alt);
    platform::input::pressKey('M');
    platform::input::pressKey(VK_RIGHT);
    platform::input::pressKey(VK_DOWN);
    platform::input::pressKey(VK_RETURN);
    pumpTranslated();
    RECT moved{};
    GetWindowRect(window, &moved);
    EXPECT_GT(moved.left, 100);
    EXPECT_GT(moved.top, 100);

    platform::input::pressKey(VK_SPACE, platform::input::Alt);
    platform::input::pressKey('M');
    platform::input::pressKey(VK_LEFT);
    platform::input::pressKey(VK_ESCAPE); // puts it back where this move started
    pumpTranslated();
    RECT kept{};
    GetWindowRect(window, &kept);
    EXPECT_EQ(kept.left, moved.left);
    EXPECT_EQ(kept.top, moved.top);
}

} // namespace
} // namespace usertest
