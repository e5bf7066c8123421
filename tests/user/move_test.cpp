// Moving a top-level window by dragging its caption with the mouse.
#include <vector>

#include "platform/input.h"
#include "window_fixture.h"

namespace usertest {
namespace {

using platform::input::Button;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

void runQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
}

class MoveTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A dialog at (100, 50), 200 wide: its caption spans y 53..71.
        dialog = createTop("Moving", kDialogStyle, 100, 50, 200, 120);
        other = createTop("Other", kDialogStyle, 400, 300, 100, 80);
        runQueued();
        journal().clear();
    }

    void drag(POINT from, POINT to) {
        platform::input::mouseMove(from.x, from.y);
        platform::input::mouseButton(Button::Left, true);
        // Through a point off every window: the capture keeps the drag going.
        platform::input::mouseMove(from.x + 700, from.y + 500);
        platform::input::mouseMove(to.x, to.y);
        platform::input::mouseButton(Button::Left, false);
        runQueued();
    }

    RECT rectOf(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }

    HWND dialog = nullptr;
    HWND other = nullptr;
};

TEST_F(MoveTest, DraggingTheCaptionMovesTheWindowByThePointersTravel) {
    drag(POINT{150, 60}, POINT{190, 85});
    const RECT rect = rectOf(dialog);
    EXPECT_EQ(rect.left, 140);
    EXPECT_EQ(rect.top, 75);
    EXPECT_EQ(rect.right - rect.left, 200) << "a move keeps the size";
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(dialog, &placement));
    EXPECT_EQ(placement.rcNormalPosition.left, 140) << "the place remembered at close";
    EXPECT_EQ(placement.rcNormalPosition.top, 75);
    EXPECT_EQ(GetActiveWindow(), dialog) << "the press on the caption activates";
    EXPECT_EQ(GetCapture(), nullptr) << "the release ends the move";

    const auto moves = journal().deliveriesOf(WM_MOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().window, dialog);
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    EXPECT_EQ(GET_X_LPARAM(moves.back().lParam), client.x);
    EXPECT_EQ(GET_Y_LPARAM(moves.back().lParam), client.y);
    EXPECT_FALSE(journal().deliveriesOf(WM_WINDOWPOSCHANGING).empty());
    EXPECT_TRUE(journal().deliveriesOf(WM_NCLBUTTONUP).empty()) << "the move takes the release";
    for (const auto& delivery : journal().all()) {
        EXPECT_NE(delivery.message, WM_MOUSEMOVE) << "moves during the drag are the drag's";
    }

    // A second drag starts from where the first left the window.
    journal().clear();
    drag(POINT{250, 90}, POINT{240, 80});
    const RECT again = rectOf(dialog);
    EXPECT_EQ(again.left, 130);
    EXPECT_EQ(again.top, 65);
}

TEST_F(MoveTest, PressesThatDoNotMoveTheWindow) {
    struct Case {
        const char* what;
        POINT from;
        POINT to;
    };
    // The close box: 16 x 14, 2 pixels in from the frame's top right.
    const Case cases[] = {
        {"a click on the caption", {150, 60}, {150, 60}},
        {"a drag from the close box", {287, 60}, {327, 85}},
        {"a drag from the client area", {150, 120}, {190, 145}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        journal().clear();
        drag(c.from, c.to);
        const RECT rect = rectOf(dialog);
        EXPECT_EQ(rect.left, 100);
        EXPECT_EQ(rect.top, 50);
        EXPECT_TRUE(journal().deliveriesOf(WM_MOVE).empty());
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(MoveTest, AChildWindowIsNotMovedByAPressOnItsCaption) {
    HWND child = createChild(dialog, 1, WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 10, 120, 80);
    const RECT before = rectOf(child);
    runQueued();
    journal().clear();
    drag(POINT{before.left + 40, before.top + 8}, POINT{before.left + 80, before.top + 33});
    const RECT after = rectOf(child);
    EXPECT_TRUE(EqualRect(&before, &after) != FALSE);
    EXPECT_EQ(rectOf(dialog).left, 100);
}

TEST_F(MoveTest, LosingTheCaptureEndsTheMove) {
    platform::input::mouseMove(150, 60);
    platform::input::mouseButton(Button::Left, true);
    platform::input::mouseMove(160, 70);
    runQueued();
    EXPECT_EQ(rectOf(dialog).left, 110);
    SetCapture(other);
    ReleaseCapture();
    platform::input::mouseMove(200, 100);
    platform::input::mouseButton(Button::Left, false);
    runQueued();
    EXPECT_EQ(rectOf(dialog).left, 110);
    EXPECT_EQ(rectOf(dialog).top, 60);
}

} // namespace
} // namespace usertest
