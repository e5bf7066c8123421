// Activation and focus, with the messages they send in order.
#include <vector>

#include "window_fixture.h"

namespace usertest {
namespace {

using FocusTest = WindowTest;

// A visible popup with caption and system menu; showing it activates it, which gives it the focus,
// as the first test checks.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// Keeps journal order, so index 0 is whichever focus message came first.
std::vector<Delivery> focusMessages() {
    std::vector<Delivery> found;
    for (const auto& delivery : journal().all()) {
        if (delivery.message == WM_SETFOCUS || delivery.message == WM_KILLFOCUS) {
            found.push_back(delivery);
        }
    }
    return found;
}

TEST_F(FocusTest, TheOldWindowLosesTheFocusBeforeTheNewOneGetsIt) {
    HWND dialog = createTop("Dialog", kDialogStyle, 0, 0, 300, 200);
    HWND first = createChild(dialog, 1, WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 20);
    HWND second = createChild(dialog, 2, WS_VISIBLE | WS_TABSTOP, 0, 30, 50, 20);
    EXPECT_EQ(GetFocus(), dialog) << "activation gave the focus to the window";
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(first), dialog);
    // Cleared after setup, so only the change from first to second is counted.
    journal().clear();

    EXPECT_EQ(SetFocus(second), first);
    const auto messages = focusMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].window, first);
    EXPECT_EQ(messages[0].message, static_cast<UINT>(WM_KILLFOCUS));
    // WM_KILLFOCUS carries the window getting the focus, and WM_SETFOCUS the window losing it.
    EXPECT_EQ(messages[0].wParam, reinterpret_cast<WPARAM>(second));
    EXPECT_EQ(messages[1].window, second);
    EXPECT_EQ(messages[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(messages[1].wParam, reinterpret_cast<WPARAM>(first));
    EXPECT_EQ(GetFocus(), second);

    journal().clear();
    EXPECT_EQ(SetFocus(second), second) << "no change, no messages";
    EXPECT_TRUE(focusMessages().empty());
}

TEST_F(FocusTest, AKillFocusHandlerThatMovesTheFocusHasTheLastWord) {
    HWND dialog = createTop("Dialog", kDialogStyle, 0, 0, 300, 200);
    HWND first = createChild(dialog, 1, WS_VISIBLE, 0, 0, 50, 20);
    HWND second = createChild(dialog, 2, WS_VISIBLE, 0, 30, 50, 20);
    HWND third = createChild(dialog, 3, WS_VISIBLE, 0, 60, 50, 20);
    SetFocus(first);
    // Installed after first already has the focus, so only the next change is redirected.
    onMessage(first, [third](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KILLFOCUS) {
            SetFocus(third);
        }
        return std::nullopt;
    });
    journal().clear();
    // first's WM_KILLFOCUS handler moves the focus to third before second would get it, so second
    // never receives WM_SETFOCUS.
    SetFocus(second);
    EXPECT_EQ(GetFocus(), third);
    for (const auto& delivery : focusMessages()) {
        EXPECT_FALSE(delivery.window == second && delivery.message == WM_SETFOCUS);
    }
}

TEST_F(FocusTest, FocusInAnInactiveWindowActivatesItsTopLevelWindowFirst) {
    HWND a = createTop("A", kDialogStyle, 0, 0, 100, 100);
    HWND b = createTop("B", kDialogStyle, 200, 0, 100, 100);
    HWND control = createChild(a, 1, WS_VISIBLE, 0, 0, 10, 10);
    // b was created last, so it is the active window.
    EXPECT_EQ(GetActiveWindow(), b);
    journal().clear();
    // The control's top-level window a is inactive, so a is activated first: b gets WA_INACTIVE,
    // then a gets WA_ACTIVE.
    SetFocus(control);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), control);
    const auto activations = journal().deliveriesOf(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].window, b);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    EXPECT_EQ(activations[1].window, a);
    EXPECT_EQ(LOWORD(activations[1].wParam), WA_ACTIVE);
    // The lParam of the activating WM_ACTIVATE names the window being deactivated.
    EXPECT_EQ(activations[1].lParam, reinterpret_cast<LPARAM>(b));
}

TEST_F(FocusTest, HidingDisablingOrDestroyingTheFocusWindowTakesTheFocusAway) {
    HWND dialog = createTop("Dialog", kDialogStyle, 0, 0, 300, 200);
    HWND panel = createChild(dialog, 1, WS_VISIBLE, 0, 0, 200, 100);
    HWND control = createChild(panel, 2, WS_VISIBLE, 0, 0, 50, 20);

    SetFocus(control);
    // Hiding the panel hides control with it, so the focus falls back to the dialog.
    ShowWindow(panel, SW_HIDE);
    EXPECT_EQ(GetFocus(), dialog) << "back to the parent of the hidden window";

    ShowWindow(panel, SW_SHOW);
    SetFocus(control);
    // EnableWindow reports whether the window was disabled before; FALSE means it was enabled.
    EXPECT_FALSE(EnableWindow(control, FALSE)) << "it was enabled";
    // Unlike hiding, disabling the focus window leaves no window with the focus.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(control));
    ASSERT_FALSE(journal().deliveriesOf(WM_ENABLE).empty());
    EXPECT_EQ(journal().deliveriesOf(WM_ENABLE).back().wParam, static_cast<WPARAM>(FALSE));
    // TRUE here because the control was disabled before this call.
    EXPECT_TRUE(EnableWindow(control, TRUE)) << "it was disabled";

    SetFocus(control);
    DestroyWindow(panel);
    EXPECT_EQ(GetFocus(), dialog) << "a destroyed child is hidden first, as any hidden one";
    DestroyWindow(dialog);
    // With the dialog gone, no window is active and none has the focus.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(FocusTest, DestroyingTheActiveWindowActivatesItsOwner) {
    HWND main = createTop("Main", kDialogStyle, 0, 0, 300, 200);
    HWND other = createTop("Other", kDialogStyle, 0, 0, 300, 200);
    // The last argument makes main the owner; popup is created last, so it is active.
    HWND popup = createTop("Popup", kDialogStyle, 0, 0, 100, 50, main);
    EXPECT_EQ(GetActiveWindow(), popup);
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), main) << "the owner, not the window above it";
    // Keeps other in use; it was created after main and sits above it.
    EXPECT_NE(other, main);
}

TEST_F(FocusTest, AMinimisedWindowIsRestoredAndBroughtForwardWithItsLastActivePopup) {
    HWND main = createTop("Running copy", kDialogStyle | WS_MINIMIZEBOX, 10, 10, 300, 200);
    HWND about = createTop("About", kDialogStyle, 20, 20, 100, 50, main);
    HWND other = createTop("Other", kDialogStyle, 0, 0, 50, 50);
    // A property marks the window, so a search can find it by that mark instead of by its title.
    SetPropA(main, "Lumiset", reinterpret_cast<HANDLE>(1));
    EnableWindow(main, FALSE); // the About box runs modally
    ShowWindow(main, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(main));

    // What a second copy does with the window it found.
    HWND found = nullptr;
    // Walks the top-level windows in z-order, starting at the topmost, through GW_CHILD of the
    // desktop and then GW_HWNDNEXT.
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetPropA(window, "Lumiset") != nullptr) {
            found = window;
            break;
        }
    }
    ASSERT_EQ(found, main);
    // Restored first, so bringing it forward shows the full window instead of the icon.
    if (IsIconic(found)) {
        ShowWindow(found, SW_RESTORE);
    }
    EXPECT_TRUE(SetForegroundWindow(found));
    // GetLastActivePopup gives about, the owned popup that was active last, so the modal box ends
    // on top with main directly below it.
    EXPECT_TRUE(SetForegroundWindow(GetLastActivePopup(found)));
    EXPECT_FALSE(IsIconic(main));
    EXPECT_EQ(GetForegroundWindow(), about);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), about);
    EXPECT_EQ(GetWindow(about, GW_HWNDNEXT), main);
    EXPECT_NE(other, main);
    // WM_QUERYOPEN is sent to the minimised window when it is restored.
    EXPECT_FALSE(journal().deliveriesOf(WM_QUERYOPEN).empty());
}

} // namespace
} // namespace usertest
