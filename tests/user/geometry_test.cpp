// Frames, client areas, coordinate mapping, moving and placement.
#include <limits>

#include "window_fixture.h"

namespace usertest {
namespace {

using GeometryTest = WindowTest;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// EXPECT rather than ASSERT, since gtest's ASSERT can only be used in functions returning void; on
// failure the empty rectangle is returned.
RECT windowRect(HWND window) {
    RECT rect{};
    EXPECT_TRUE(GetWindowRect(window, &rect));
    return rect;
}

TEST_F(GeometryTest, ACaptionedWindowHasItsClientAreaThreePixelsInAnd22Down) {
    // A 606 x 318 frame: 3 pixels of frame on each side and a 19-pixel caption under the top
    // frame, which leaves a 600 x 293 client area.
    HWND dialog = createTop("Frame", kDialogStyle, 0, 0, 606, 318);
    RECT client{};
    ASSERT_TRUE(GetClientRect(dialog, &client));
    EXPECT_EQ(client.right, 606 - 6);
    // 318 - 22 - 3 = 293: 22 for the top frame and caption, 3 for the bottom frame.
    EXPECT_EQ(client.bottom, 318 - 22 - 3);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 22);
    // 3 + 19 = 22.
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CYCAPTION), 22);

    // The reverse direction: a 600 x 293 client area grows to the 606 x 318 frame, with its origin
    // at (-3, -22).
    RECT wanted{0, 0, 600, 293};
    ASSERT_TRUE(AdjustWindowRectEx(&wanted, kDialogStyle, FALSE, 0));
    EXPECT_EQ(wanted.left, -3);
    EXPECT_EQ(wanted.top, -22);
    EXPECT_EQ(wanted.right - wanted.left, 606);
    EXPECT_EQ(wanted.bottom - wanted.top, 318);
}

TEST_F(GeometryTest, BordersAndEdgesNarrowAChildsClientArea) {
    HWND dialog = createTop("Edges", kDialogStyle, 0, 0, 400, 300);
    // inset is the border width on each side, so it comes off width and height twice.
    struct Case {
        DWORD style;
        DWORD exStyle;
        int inset;
    } cases[] = {
        {0, 0, 0},
        {WS_BORDER, 0, 1},
        {WS_BORDER, WS_EX_CLIENTEDGE, 3},
        {0, WS_EX_STATICEDGE, 1},
        {WS_DLGFRAME, 0, 3},
    };
    // Each child sits at (10, 20) in the dialog's client area, which starts at screen (3, 22);
    // WS_BORDER with WS_EX_CLIENTEDGE, inset 3, gives a 94 x 44 client area whose origin is at
    // screen (16, 45).
    for (const auto& c : cases) {
        HWND child = createChild(dialog, 7, c.style | WS_VISIBLE, 10, 20, 100, 50, c.exStyle);
        RECT client{};
        GetClientRect(child, &client);
        EXPECT_EQ(client.right, 100 - 2 * c.inset) << c.style << " " << c.exStyle;
        EXPECT_EQ(client.bottom, 50 - 2 * c.inset);
        POINT origin{0, 0};
        ClientToScreen(child, &origin);
        EXPECT_EQ(origin.x, 3 + 10 + c.inset);
        EXPECT_EQ(origin.y, 22 + 20 + c.inset);
        // Destroyed on every pass, because each case reuses id 7.
        DestroyWindow(child);
    }
}

// The compact layout takes a control's screen place and moves it to (left - 336, top - 22)
// as client coordinates of the dialog at the screen origin.
TEST_F(GeometryTest, TheCompactLayoutMovesAControl333PixelsLeftAtTheSameHeight) {
    HWND dialog = createTop("Compact", kDialogStyle, 0, 0, 606, 318);
    // At client (388, 49) the control sits at screen (391, 71).
    HWND control = createChild(dialog, 1033, WS_VISIBLE | WS_TABSTOP, 388, 49, 173, 16);
    const RECT before = windowRect(control);
    EXPECT_EQ(before.left, 3 + 388);
    EXPECT_EQ(before.top, 22 + 49);

    // The target (55, 49) is taken as client coordinates of the dialog, so it lands at screen (58,
    // 71): 333 to the left, and at the same height, because the 22 taken off the top is added back
    // by the caption.
    ASSERT_TRUE(SetWindowPos(control, nullptr, before.left - 336, before.top - 22, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER));
    const RECT after = windowRect(control);
    EXPECT_EQ(after.left, before.left - 333);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, 173);
    EXPECT_EQ(after.bottom - after.top, 16);

    // The dialog narrows by 330 keeping its place: width right - 330, height bottom.
    const RECT frame = windowRect(dialog);
    // frame.right is 606, so the width becomes 276; frame.bottom equals the height only because
    // the dialog sits at y 0.
    ASSERT_TRUE(SetWindowPos(dialog, nullptr, 0, 0, frame.right - 330, frame.bottom,
                             SWP_NOMOVE | SWP_NOZORDER));
    const RECT narrowed = windowRect(dialog);
    EXPECT_EQ(narrowed.left, 0);
    EXPECT_EQ(narrowed.right, 606 - 330);
    EXPECT_EQ(narrowed.bottom, 318);
}

TEST_F(GeometryTest, ScreenAndClientCoordinatesMapBothWaysThroughNestedWindows) {
    HWND dialog = createTop("Map", kDialogStyle, 100, 50, 400, 300);
    HWND panel = createChild(dialog, 1, WS_VISIBLE | WS_BORDER, 20, 30, 200, 100);
    HWND inner = createChild(panel, 2, WS_VISIBLE, 5, 6, 50, 40);
    POINT point{1, 2};
    ASSERT_TRUE(ClientToScreen(inner, &point));
    // Dialog origin, frame, panel offset, panel border, inner offset and the point itself: 100 + 3
    // + 20 + 1 + 5 + 1 = 130, and 50 + 22 + 30 + 1 + 6 + 2 = 111.
    EXPECT_EQ(point.x, 100 + 3 + 20 + 1 + 5 + 1);
    EXPECT_EQ(point.y, 50 + 22 + 30 + 1 + 6 + 2);
    ASSERT_TRUE(ScreenToClient(inner, &point));
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);

    POINT points[2] = {{0, 0}, {10, 10}};
    // Inner's client origin in the dialog's client area is 20 + 1 + 5 = 26 across; the border of
    // panel adds its pixel.
    MapWindowPoints(inner, dialog, points, 2);
    EXPECT_EQ(points[0].x, 20 + 1 + 5);
    EXPECT_EQ(points[1].y, 30 + 1 + 6 + 10);
    // ChildWindowFromPoint takes dialog client coordinates: (25, 35) lies in panel, which spans
    // (20, 30) to (220, 130), and (300, 250) lies on no child, which gives the dialog itself.
    EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{25, 35}), panel);
    EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{300, 250}), dialog);
    // A point two pixels into inner's client area; WindowFromPoint gives the deepest window there,
    // inner rather than panel.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 3 + 20 + 1 + 5 + 2, 50 + 22 + 30 + 1 + 6 + 2}), inner);
}

TEST_F(GeometryTest, MovingAndSizingReportTheNewClientPlaceAndSize) {
    HWND top = createTop("Move", kDialogStyle, 0, 0, 300, 200);
    HWND child = createChild(top, 5, WS_VISIBLE, 10, 10, 40, 30);
    journal().clear();
    // The test expects one WM_SIZE with the new client size and one WM_MOVE with the client
    // origin; the child has no border, so that origin is (15, 25).
    ASSERT_TRUE(MoveWindow(child, 15, 25, 60, 35, TRUE));
    const auto sizes = journal().deliveriesOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), 60);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 35);
    const auto moves = journal().deliveriesOf(WM_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(LOWORD(moves[0].lParam), 15);
    EXPECT_EQ(HIWORD(moves[0].lParam), 25);

    // A procedure may change the place while it is being changed.
    onMessage(child, [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGING) {
            // The x in WINDOWPOS is changed before it is applied, so the child lands at client x
            // 99, screen x 3 + 99.
            reinterpret_cast<WINDOWPOS*>(lParam)->x = 99;
        }
        return std::nullopt;
    });
    SetWindowPos(child, nullptr, 1, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT rect = windowRect(child);
    EXPECT_EQ(rect.left, 3 + 99);
    EXPECT_EQ(rect.top, 22 + 2);
}

TEST_F(GeometryTest, PlacementKeepsTheNormalRectangleWhileMinimisedAndRestoreBringsItBack) {
    HWND top = createTop("Placement", kDialogStyle | WS_MINIMIZEBOX, 203, 67, 350, 318);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(placement.rcNormalPosition.left, 203);
    EXPECT_EQ(placement.rcNormalPosition.top, 67);

    // Minimising moves the window itself away, but the placement keeps the normal rectangle.
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_EQ(placement.rcNormalPosition.left, 203);
    EXPECT_EQ(placement.rcNormalPosition.right, 203 + 350);
    EXPECT_NE(windowRect(top).left, 203);
    const auto minimized = journal().deliveriesOf(WM_SIZE);
    ASSERT_FALSE(minimized.empty());
    EXPECT_EQ(minimized.back().wParam, static_cast<WPARAM>(SIZE_MINIMIZED));

    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    const RECT restored = windowRect(top);
    EXPECT_EQ(restored.left, 203);
    // Back at 67 + 318 = 385, the normal rectangle's bottom.
    EXPECT_EQ(restored.bottom, 67 + 318);
}

TEST_F(GeometryTest, SetWindowPosWithoutSizeMovesShowsRaisesAndActivates) {
    HWND other = createTop("Other", kDialogStyle, 0, 0, 100, 100);
    // No WS_VISIBLE, so the window starts hidden.
    HWND top = createTop("Hidden", WS_POPUP | WS_CAPTION, 0, 0, 350, 318);
    EXPECT_FALSE(IsWindowVisible(top));
    // With SWP_NOSIZE the zero size is ignored and 350 x 318 is kept; without SWP_NOZORDER or
    // SWP_NOACTIVATE the window is also raised to the top and activated.
    ASSERT_TRUE(SetWindowPos(top, nullptr, 203, 67, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW));
    EXPECT_TRUE(IsWindowVisible(top));
    const RECT rect = windowRect(top);
    EXPECT_EQ(rect.left, 203);
    EXPECT_EQ(rect.top, 67);
    EXPECT_EQ(rect.right - rect.left, 350);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), top);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_NE(other, top);
    // A stored place off the screen is kept as it is.
    SetWindowPos(top, nullptr, 5000, 5000, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // Kept as given, even though 5000 lies far beyond the 1280-pixel screen.
    EXPECT_EQ(windowRect(top).left, 5000);
}

// Coordinates at the ends of the int range stop there instead of wrapping: the window keeps its
// size, and the points mapped through it stay in range.
TEST_F(GeometryTest, PlacesAtTheEndsOfTheIntRangeKeepTheWindowWhole) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    HWND top = createTop("Far", kDialogStyle, 0, 0, 650, 318);
    HWND child = createChild(top, 7, WS_VISIBLE, 10, 20, 100, 50);
    // A left or top is clamped so that left plus size stays in range: kMax and kMax - 100 become
    // kMax - 650, and 2147483000 + 650 would pass kMax, so it is clamped too; kMin and -2147483000
    // are kept, because adding the size cannot overflow.
    const struct {
        int x;
        int y;
        POINT expected;
    } cases[] = {
        {kMax, kMax, {kMax - 650, kMax - 318}},
        {kMax - 100, 10, {kMax - 650, 10}},
        {kMin, kMin, {kMin, kMin}},
        {2147483000, -2147483000, {kMax - 650, -2147483000}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetWindowPos(top, nullptr, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
        const RECT rect = windowRect(top);
        EXPECT_EQ(rect.left, c.expected.x) << c.x;
        EXPECT_EQ(rect.top, c.expected.y) << c.y;
        EXPECT_EQ(rect.right - rect.left, 650) << c.x;
        EXPECT_EQ(rect.bottom - rect.top, 318) << c.y;
        RECT client{};
        ASSERT_TRUE(GetClientRect(top, &client));
        // The client area stays 644 wide wherever the frame is clamped.
        EXPECT_EQ(client.right, 650 - 6);
        // The child lies inside, wherever that is; a point far off maps without wrapping.
        const RECT inner = windowRect(child);
        EXPECT_GE(inner.left, rect.left);
        // The extreme point is mapped through the child and then back into the top window; the
        // test expects x to stay at or below 0 and y at or above 0 instead of wrapping.
        POINT far{kMin, kMax};
        ClientToScreen(child, &far);
        ScreenToClient(top, &far);
        EXPECT_LE(far.x, 0);
        EXPECT_GE(far.y, 0);
        RECT moved = rect;
        // Offsetting and inflating by the extremes must not leave the rectangle inverted.
        OffsetRect(&moved, kMax, kMin);
        InflateRect(&moved, kMax, kMax);
        EXPECT_LE(moved.left, moved.right);
    }
    // Moving and sizing at once keeps the size too.
    ASSERT_TRUE(SetWindowPos(top, nullptr, kMax, 0, 700, 300, SWP_NOZORDER));
    // With kMax as x and a new width of 700, the left is clamped so that the full 700 is kept.
    EXPECT_EQ(windowRect(top).right - windowRect(top).left, 700);
}

TEST_F(GeometryTest, SystemMetricsDescribeTheClassicDesktop) {
    const struct {
        int index;
        int value;
    } metrics[] = {{SM_CXSCREEN, 1280}, {SM_CYSCREEN, 1024}, {SM_CXFRAME, 3},
                   {SM_CYFRAME, 3},     {SM_CYCAPTION, 19},  {SM_CXICON, 32},
                   {SM_CYICON, 32},     {SM_CXSMICON, 16},   {SM_CYSMICON, 16}};
    for (const auto& metric : metrics) {
        EXPECT_EQ(GetSystemMetrics(metric.index), metric.value) << metric.index;
    }
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

} // namespace
} // namespace usertest
