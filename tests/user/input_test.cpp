// Injected mouse and keyboard input: hit testing, capture, activation, keys and characters.
#include <vector>

#include "platform/input.h"
#include "window_fixture.h"

namespace usertest {
namespace {

using InputTest = WindowTest;
using platform::input::Button;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// Mouse messages in the WM_MOUSEFIRST to WM_MOUSELAST range, in journal order.
std::vector<Delivery> mouseDeliveries() {
    std::vector<Delivery> found;
    for (const auto& delivery : journal().all()) {
        if (delivery.message >= WM_MOUSEFIRST && delivery.message <= WM_MOUSELAST) {
            found.push_back(delivery);
        }
    }
    return found;
}

// Dispatches what is queued, translating keys as a message loop does.
void runQueued() {
    // Returns once the queue is empty; the WM_CHAR that TranslateMessage posts for a key is read
    // by this same loop, since it keeps peeking until nothing is left.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The group box at client (10, 10), 200 x 100, covers the button at (20, 20), which is why the
// group box has to let clicks through; the disabled control lies at (20, 200), outside the group.
class ClickTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        // A dialog at (100, 50): its client area starts at (103, 72).
        dialog = createTop("Dialog", kDialogStyle, 100, 50, 400, 300);
        group = createChild(dialog, 10, WS_VISIBLE, 10, 10, 200, 100);
        button = createChild(dialog, 11, WS_VISIBLE, 20, 20, 60, 20);
        disabled = createChild(dialog, 12, WS_VISIBLE | WS_DISABLED, 20, 200, 60, 20);
        // The group box lets clicks through to what lies below it, as a group box does.
        onMessage(group, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_NCHITTEST) {
                return HTTRANSPARENT;
            }
            return std::nullopt;
        });
        // Reads the messages left over from creation and activation, so the journal then holds
        // only each test's input.
        runQueued();
        journal().clear();
    }

    HWND dialog = nullptr;
    HWND group = nullptr;
    HWND button = nullptr;
    HWND disabled = nullptr;
};

TEST_F(ClickTest, AClickReachesTheChildUnderThePointInItsClientCoordinates) {
    // Screen (128, 99) is dialog client (25, 27), inside the button at (20, 20), so the button
    // sees (5, 7).
    EXPECT_TRUE(platform::input::click(103 + 25, 72 + 27));
    EXPECT_TRUE(journal().all().empty()) << "input waits in the queue until it is read";
    runQueued();
    const auto deliveries = mouseDeliveries();
    std::vector<UINT> messages;
    for (const auto& delivery : deliveries) {
        EXPECT_EQ(delivery.window, button);
        messages.push_back(delivery.message);
    }
    // A move comes first, since the click puts the pointer on the point before pressing.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(GET_X_LPARAM(deliveries[1].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(deliveries[1].lParam), 7);
    // MK_LBUTTON is set on the press and cleared on the release.
    EXPECT_EQ(deliveries[1].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(deliveries[2].wParam & MK_LBUTTON, 0u);
}

TEST_F(ClickTest, ATransparentWindowPassesTheClickOnAndADisabledOneGivesItToItsParent) {
    platform::input::click(103 + 150, 72 + 50); // on the group box only
    runQueued();
    auto deliveries = mouseDeliveries();
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[1].window, dialog);
    EXPECT_EQ(GET_X_LPARAM(deliveries[1].lParam), 150);

    journal().clear();
    // Client (30, 205) lies in the disabled control, so its parent, the dialog, gets the messages.
    platform::input::click(103 + 30, 72 + 205); // on the disabled control
    runQueued();
    deliveries = mouseDeliveries();
    ASSERT_EQ(deliveries.size(), 3u);
    for (const auto& delivery : deliveries) {
        EXPECT_EQ(delivery.window, dialog);
    }
    EXPECT_TRUE(journal().messagesOf(disabled).empty());
}

TEST_F(ClickTest, TheCaptureWindowGetsTheMouseWhereverItIs) {
    platform::input::mouseMove(103 + 25, 72 + 27);
    platform::input::mouseButton(Button::Left, true);
    runQueued();
    // SetCapture returns the previous capture window, none here.
    EXPECT_EQ(SetCapture(button), nullptr);
    EXPECT_EQ(GetCapture(), button);
    journal().clear();
    platform::input::mouseMove(5, 5); // far outside every window
    platform::input::mouseButton(Button::Left, false);
    runQueued();
    auto deliveries = mouseDeliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].window, button);
    // Relative to the button's client origin at screen x 123: 5 - 123 = -118, a negative value
    // read as signed through GET_X_LPARAM.
    EXPECT_EQ(GET_X_LPARAM(deliveries[0].lParam), 5 - 103 - 20);
    EXPECT_EQ(deliveries[1].message, static_cast<UINT>(WM_LBUTTONUP));

    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    const auto changes = journal().deliveriesOf(WM_CAPTURECHANGED);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].window, button);
    journal().clear();
    EXPECT_FALSE(platform::input::mouseMove(5, 5)) << "no window there without the capture";
}

TEST_F(InputTest, AClickOnAnInactiveWindowActivatesItBeforeTheButtonMessage) {
    HWND left = createTop("Left", kDialogStyle, 0, 0, 100, 100);
    HWND right = createTop("Right", kDialogStyle, 200, 0, 100, 100);
    HWND control = createChild(left, 1, WS_VISIBLE, 0, 0, 50, 50);
    // right was created last, so it is active.
    EXPECT_EQ(GetActiveWindow(), right);
    journal().clear();
    // Screen (13, 32) is left's client (10, 10), inside the control at (0, 0).
    platform::input::click(3 + 10, 22 + 10);
    runQueued();
    EXPECT_EQ(GetActiveWindow(), left);
    std::vector<UINT> order;
    for (const auto& delivery : journal().all()) {
        if (delivery.message == WM_MOUSEACTIVATE || delivery.message == WM_ACTIVATE ||
            delivery.message == WM_LBUTTONDOWN) {
            order.push_back(delivery.message);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_MOUSEACTIVATE, WM_MOUSEACTIVATE, WM_ACTIVATE,
                                        WM_ACTIVATE, WM_LBUTTONDOWN}))
        << "the control asks, its parent answers; right deactivated, left activated";
    const auto activations = journal().deliveriesOf(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[1].window, left);
    // WA_CLICKACTIVE because the activation came from a mouse click.
    EXPECT_EQ(LOWORD(activations[1].wParam), WA_CLICKACTIVE);
    EXPECT_EQ(journal().deliveriesOf(WM_LBUTTONDOWN).front().window, control);
}

TEST_F(InputTest, AClickOnTheCloseBoxEndsInWmClose) {
    HWND dialog = createTop("Closing", kDialogStyle, 0, 0, 200, 100);
    onMessage(dialog, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CLOSE) {
            return 0; // keep the window to look at it
        }
        return std::nullopt;
    });
    // The close box: 16 x 14, 2 pixels in from the frame's top right.
    platform::input::click(200 - 3 - 2 - 8, 3 + 2 + 7);
    runQueued();
    const auto commands = journal().deliveriesOf(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The low four bits of WM_SYSCOMMAND's wParam are used by the system, so they are masked off
    // before comparing.
    EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_EQ(journal().deliveriesOf(WM_CLOSE).size(), 1u);
    // The press on the close box is hit tested as HTCLOSE.
    EXPECT_EQ(journal().deliveriesOf(WM_NCLBUTTONDOWN).front().wParam,
              static_cast<WPARAM>(HTCLOSE));

    journal().clear();
    // The test expects exactly one WM_CLOSE from this call as well.
    EXPECT_TRUE(platform::input::requestClose(dialog));
    runQueued();
    EXPECT_EQ(journal().deliveriesOf(WM_CLOSE).size(), 1u);

    // A press on the close box and a release off it close nothing; neither does a press on
    // the caption (a move, which takes the release) released over the close box.
    const struct {
        POINT press;
        POINT release;
    } misses[] = {{{187, 12}, {100, 50}}, {{50, 10}, {187, 12}}};
    for (const auto& miss : misses) {
        journal().clear();
        platform::input::mouseMove(miss.press.x, miss.press.y);
        platform::input::mouseButton(Button::Left, true);
        platform::input::mouseMove(miss.release.x, miss.release.y);
        platform::input::mouseButton(Button::Left, false);
        runQueued();
        EXPECT_TRUE(journal().deliveriesOf(WM_CLOSE).empty());
        for (const auto& command : journal().deliveriesOf(WM_SYSCOMMAND)) {
            EXPECT_NE(command.wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
        }
        ASSERT_FALSE(journal().deliveriesOf(WM_NCLBUTTONDOWN).empty());
        // A drag on the caption may have moved the dialog; putting it back at (0, 0) keeps the
        // close box at (187, 12) for the next case.
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

TEST_F(InputTest, KeysGoToTheFocusWindowAndTranslateIntoCharacters) {
    HWND dialog = createTop("Keys", kDialogStyle, 0, 0, 200, 100);
    HWND edit = createChild(dialog, 1, WS_VISIBLE, 0, 0, 50, 20);
    SetFocus(edit);
    journal().clear();
    // Shift held makes the character 'A', 'B' alone gives 'b', and Return gives '\r'.
    platform::input::pressKey('A', platform::input::Shift);
    platform::input::pressKey('B');
    platform::input::pressKey(VK_RETURN);
    runQueued();
    std::vector<WPARAM> characters;
    for (const auto& delivery : journal().deliveriesOf(WM_CHAR)) {
        EXPECT_EQ(delivery.window, edit);
        characters.push_back(delivery.wParam);
    }
    EXPECT_EQ(characters, (std::vector<WPARAM>{'A', 'b', '\r'}));
    std::vector<UINT> forA;
    for (const auto& delivery : journal().messagesOf(edit)) {
        // Only the keyboard range counts; the first five are the Shift-A press.
        if (delivery >= WM_KEYFIRST && delivery <= WM_KEYLAST) {
            forA.push_back(delivery);
        }
    }
    ASSERT_GE(forA.size(), 5u);
    EXPECT_EQ((std::vector<UINT>(forA.begin(), forA.begin() + 5)),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}))
        << "Shift down, A down, its character, A up, Shift up";
    const auto ups = journal().deliveriesOf(WM_KEYUP);
    ASSERT_FALSE(ups.empty());
    // Bit 31 of lParam is the transition state, set on a release.
    EXPECT_NE(ups.front().lParam & (LPARAM{1} << 31), 0) << "transition bit of a release";
}

TEST_F(InputTest, KeyStateFollowsTheMessagesTheThreadHasTaken) {
    HWND dialog = createTop("State", kDialogStyle, 0, 0, 200, 100);
    std::vector<bool> shiftAtTab;
    onMessage(dialog, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == VK_TAB) {
            // GetKeyState follows the messages this thread has read, so Shift is down at the first
            // Tab and up at the second.
            shiftAtTab.push_back((GetKeyState(VK_SHIFT) & 0x8000) != 0);
        }
        return std::nullopt;
    });
    SetFocus(dialog);
    platform::input::keyDown(VK_SHIFT);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0) << "down now";
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "but the thread has not read it yet";
    platform::input::keyDown(VK_TAB);
    platform::input::keyUp(VK_TAB);
    platform::input::keyUp(VK_SHIFT);
    // A second Tab, after Shift has been released.
    platform::input::pressKey(VK_TAB);
    runQueued();
    EXPECT_EQ(shiftAtTab, (std::vector<bool>{true, false}));
    // Once everything is read, Shift reads as up.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(InputTest, AltMakesSystemKeysAndAltF4ClosesTheWindow) {
    HWND dialog = createTop("Alt", kDialogStyle, 0, 0, 200, 100);
    HWND control = createChild(dialog, 1, WS_VISIBLE, 0, 0, 50, 20);
    SetFocus(control);
    journal().clear();
    platform::input::pressKey(VK_F4, platform::input::Alt);
    runQueued();
    const auto system = journal().deliveriesOf(WM_SYSKEYDOWN);
    ASSERT_EQ(system.size(), 2u) << "Alt and F4";
    EXPECT_EQ(system[1].wParam, static_cast<WPARAM>(VK_F4));
    // Bit 29 of lParam is the context code, set while Alt is held.
    EXPECT_NE(system[1].lParam & (LPARAM{1} << 29), 0);
    EXPECT_FALSE(IsWindow(dialog)) << "Alt+F4 reached WM_CLOSE through SC_CLOSE";
}

TEST_F(InputTest, ADoubleClickNeedsAClassThatAsksForIt) {
    // Static, so the class is registered only once per process, because registering the same class
    // name again fails.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass{};
        windowClass.style = CS_DBLCLKS;
        // A lambda with no captures converts to the function pointer lpfnWndProc needs; it records
        // each message, then leaves the rest to DefWindowProcA.
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) -> LRESULT {
            journal().add({window, message, wParam, lParam, GetCurrentThreadId()});
            return DefWindowProcA(window, message, wParam, lParam);
        };
        windowClass.lpszClassName = "VistrelDoubleClicks";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        registered = true;
    }
    HWND plain = createTop("Plain", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HWND asking = CreateWindowExA(0, "VistrelDoubleClicks", "", WS_POPUP | WS_VISIBLE, 100, 0, 50,
                                  50, nullptr, nullptr, nullptr, nullptr);
    // Two clicks on each window: the test expects the second press to become WM_LBUTTONDBLCLK only
    // on the CS_DBLCLKS class, so three of the four presses stay WM_LBUTTONDOWN.
    platform::input::click(10, 10);
    platform::input::click(10, 10);
    platform::input::click(110, 10);
    platform::input::click(110, 10);
    runQueued();
    EXPECT_EQ(journal().deliveriesOf(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(journal().deliveriesOf(WM_LBUTTONDBLCLK).front().window, asking);
    EXPECT_EQ(journal().deliveriesOf(WM_LBUTTONDOWN).size(), 3u);
    EXPECT_NE(plain, asking);
    // asking was made directly with CreateWindowExA rather than through the fixture's helpers, so
    // it is destroyed here.
    DestroyWindow(asking);
}

} // namespace
} // namespace usertest
