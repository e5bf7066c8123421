// Wheel turns go where the pointer is; hot keys reach their window from wherever the keyboard is.
#include "platform/input.h"
#include "window_fixture.h"

namespace usertest {
namespace {

namespace input = platform::input;
using WheelHotKeyTest = WindowTest;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_VISIBLE;

// Drains the queue without waiting. Unlike pump, it calls TranslateMessage, so key presses also
// produce their character messages.
void runQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Lists the receiving windows in journal order, keeping any repeats.
std::vector<HWND> receiversOf(UINT message) {
    std::vector<HWND> receivers;
    for (const auto& delivery : journal().deliveriesOf(message)) {
        receivers.push_back(delivery.window);
    }
    return receivers;
}

TEST_F(WheelHotKeyTest, AWheelTurnGoesToTheWindowUnderThePointerElseToTheFocus) {
    HWND active = createTop("Active", kDialogStyle, 0, 0, 200, 200);
    HWND other = createTop("Other", WS_POPUP | WS_VISIBLE, 400, 400, 100, 100);
    SetActiveWindow(active);
    runQueued();
    // Creation and activation messages are dispatched and then forgotten, so the journal holds
    // only what the input below causes.
    journal().clear();
    // (450, 450) falls inside other, which covers 400 to 500 on both axes.
    input::mouseMove(450, 450);
    input::mouseWheel(-WHEEL_DELTA);
    input::mouseMove(900, 900); // over no window
    input::mouseWheel(WHEEL_DELTA);
    runQueued();
    // The first turn goes to the window under the pointer. The second has no window under it, so
    // it falls back to the focus in active.
    EXPECT_EQ(receiversOf(WM_MOUSEWHEEL), (std::vector<HWND>{other, active}));
    const auto turns = journal().deliveriesOf(WM_MOUSEWHEEL);
    ASSERT_EQ(turns.size(), 2u);
    // The first turn keeps its sign: -WHEEL_DELTA arrives unchanged.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(turns[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(GetActiveWindow(), active) << "turning over a window does not activate it";
}

TEST_F(WheelHotKeyTest, AHotKeyReachesItsWindowInsteadOfTheFocusUntilItIsUnregistered) {
    HWND active = createTop("Active", kDialogStyle, 0, 0, 200, 200);
    // keeper is never shown, so the test also proves that a hot key reaches a hidden window.
    HWND keeper = createTop("Keeper", WS_POPUP, 300, 0, 50, 50); // hidden
    SetActiveWindow(active);
    ASSERT_TRUE(RegisterHotKey(keeper, 7, MOD_CONTROL | MOD_ALT, VK_HOME));
    // The same modifiers and key are refused a second time, even for a different window and id.
    EXPECT_FALSE(RegisterHotKey(active, 8, MOD_CONTROL | MOD_ALT, VK_HOME));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    runQueued();
    journal().clear();

    input::pressKey(VK_HOME, input::Ctrl | input::Alt);
    // Ctrl alone does not match the Ctrl+Alt registration, so this press travels as an ordinary
    // key to the focus.
    input::pressKey(VK_HOME, input::Ctrl); // other modifiers: an ordinary key
    runQueued();
    const auto hot = journal().deliveriesOf(WM_HOTKEY);
    ASSERT_EQ(hot.size(), 1u);
    EXPECT_EQ(hot[0].window, keeper);
    EXPECT_EQ(hot[0].wParam, 7u);
    // lParam packs the modifiers into the low word and the virtual key into the high word.
    EXPECT_EQ(hot[0].lParam, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_HOME));
    std::vector<WPARAM> downs;
    // Both WM_KEYDOWN and WM_SYSKEYDOWN are counted, so a press reaching the focus by either route
    // would show up.
    for (const auto& delivery : journal().all()) {
        if ((delivery.message == WM_KEYDOWN || delivery.message == WM_SYSKEYDOWN) &&
            delivery.wParam == VK_HOME) {
            downs.push_back(delivery.wParam);
        }
    }
    EXPECT_EQ(downs.size(), 1u) << "only the press without Alt reached the focus";

    EXPECT_TRUE(UnregisterHotKey(keeper, 7));
    // Id 7 is no longer registered, so a second unregister fails.
    EXPECT_FALSE(UnregisterHotKey(keeper, 7));
    journal().clear();
    input::pressKey(VK_HOME, input::Ctrl | input::Alt);
    runQueued();
    EXPECT_TRUE(journal().deliveriesOf(WM_HOTKEY).empty());
}

TEST_F(WheelHotKeyTest, ADestroyedWindowsHotKeysAreFree) {
    HWND first = createTop("First", WS_POPUP, 0, 0, 50, 50);
    ASSERT_TRUE(RegisterHotKey(first, 1, MOD_CONTROL | MOD_ALT, VK_NEXT));
    // Destroying the window releases its registrations, which is what lets second take the same
    // combination with id 1.
    DestroyWindow(first);
    HWND second = createTop("Second", WS_POPUP, 0, 0, 50, 50);
    EXPECT_TRUE(RegisterHotKey(second, 1, MOD_CONTROL | MOD_ALT, VK_NEXT));
    EXPECT_TRUE(UnregisterHotKey(second, 1));
}

} // namespace
} // namespace usertest
