// The paint cycle: WM_PAINT when nothing is posted, once per invalidation, at once on request.
#include <vector>

#include "window_fixture.h"

namespace usertest {
namespace {

using PaintTest = WindowTest;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_VISIBLE;

std::vector<HWND> paintedWindows() {
    std::vector<HWND> painted;
    for (const auto& delivery : journal().deliveriesOf(WM_PAINT)) {
        painted.push_back(delivery.window);
    }
    return painted;
}

// Records the paint rectangle BeginPaint hands out.
struct PaintRecorder {
    std::vector<RECT> rects;
    std::vector<BOOL> erases;

    Handler handler() {
        return [this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT) {
                return std::nullopt;
            }
            PAINTSTRUCT paint;
            EXPECT_NE(BeginPaint(window, &paint), nullptr);
            rects.push_back(paint.rcPaint);
            erases.push_back(paint.fErase);
            EndPaint(window, &paint);
            return 0;
        };
    }
};

TEST_F(PaintTest, PaintComesOnlyWhenNoPostedMessageIsWaitingAndOncePerInvalidation) {
    HWND window = createTop("Paint", kDialogStyle, 0, 0, 200, 100);
    pump();
    journal().clear();

    InvalidateRect(window, nullptr, TRUE);
    InvalidateRect(window, nullptr, TRUE);
    PostMessageA(window, WM_USER + 1, 0, 0);
    PostMessageA(window, WM_USER + 2, 0, 0);
    MSG msg;
    std::vector<UINT> order;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessageA(&msg);
        if (msg.message == WM_USER + 1) {
            // A post made while handling still comes before the paint.
            PostMessageA(window, WM_USER + 3, 0, 0);
        }
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_PAINT}));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "painted, nothing left";
}

TEST_F(PaintTest, BeginPaintHandsOutTheUnionOfTheInvalidatedPartsAndValidatesThem) {
    HWND window = createTop("Paint", kDialogStyle, 0, 0, 200, 100);
    PaintRecorder recorder;
    onMessage(window, recorder.handler());
    pump();
    recorder.rects.clear();
    recorder.erases.clear();
    journal().clear();

    RECT a{10, 10, 20, 20};
    RECT b{30, 5, 40, 15};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, FALSE);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.right, 40);
    pump();
    ASSERT_EQ(recorder.rects.size(), 1u);
    EXPECT_EQ(recorder.rects[0].left, 10);
    EXPECT_EQ(recorder.rects[0].top, 5);
    EXPECT_EQ(recorder.rects[0].right, 40);
    EXPECT_EQ(recorder.rects[0].bottom, 20);
    EXPECT_TRUE(recorder.erases[0] == FALSE) << "no erase asked for";
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));

    // The whole client area, with an erase that the window left undone (no class brush).
    InvalidateRect(window, nullptr, TRUE);
    pump();
    ASSERT_EQ(recorder.rects.size(), 2u);
    EXPECT_EQ(recorder.rects[1].right, 200 - 6);
    EXPECT_EQ(recorder.rects[1].bottom, 100 - 25);
    EXPECT_TRUE(recorder.erases[1]);
    EXPECT_EQ(journal().deliveriesOf(WM_ERASEBKGND).size(), 1u);

    // A validation takes the need away.
    InvalidateRect(window, &a, FALSE);
    ValidateRect(window, nullptr);
    EXPECT_EQ(pump(), 0);
}

TEST_F(PaintTest, RedrawWithUpdateNowPaintsAtOnceParentsBeforeChildren) {
    HWND dialog = createTop("Dialog", kDialogStyle, 0, 0, 300, 200);
    HWND slider = createChild(dialog, 1033, WS_VISIBLE, 10, 10, 100, 20);
    pump();
    journal().clear();

    ASSERT_TRUE(RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
    EXPECT_EQ(paintedWindows(), (std::vector<HWND>{dialog, slider}))
        << "both painted before RedrawWindow returned";
    EXPECT_EQ(pump(), 0);

    journal().clear();
    InvalidateRect(slider, nullptr, TRUE);
    ASSERT_TRUE(UpdateWindow(dialog));
    EXPECT_EQ(paintedWindows(), (std::vector<HWND>{slider}));

    // Without an invalidation, an immediate update paints nothing.
    journal().clear();
    RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_TRUE(paintedWindows().empty());
}

TEST_F(PaintTest, HiddenWindowsDoNotPaintAndShowingOnePaintsItAndItsChildren) {
    HWND dialog = createTop("Dialog", kDialogStyle, 0, 0, 300, 200);
    HWND page = createChild(dialog, 1, 0, 0, 0, 200, 100);
    HWND slider = createChild(page, 1033, WS_VISIBLE, 10, 10, 100, 20);
    pump();
    journal().clear();

    InvalidateRect(slider, nullptr, TRUE);
    EXPECT_EQ(pump(), 0) << "its page is hidden";

    ShowWindow(page, SW_SHOW);
    pump();
    EXPECT_EQ(paintedWindows(), (std::vector<HWND>{page, slider}));

    // Invalidating a parent that does not clip its children reaches the children it covers.
    journal().clear();
    RECT corner{0, 0, 15, 15};
    InvalidateRect(page, &corner, FALSE);
    pump();
    EXPECT_EQ(paintedWindows(), (std::vector<HWND>{page, slider}));

    journal().clear();
    RECT away{150, 50, 160, 60};
    InvalidateRect(page, &away, FALSE);
    pump();
    EXPECT_EQ(paintedWindows(), (std::vector<HWND>{page}));
}

TEST_F(PaintTest, AWindowInvalidatedWhilePaintingPaintsOnceMore) {
    HWND window = createTop("Again", kDialogStyle, 0, 0, 100, 100);
    int paints = 0;
    onMessage(window, [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT) {
            return std::nullopt;
        }
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        if (++paints == 1) {
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        EndPaint(hwnd, &paint);
        return 0;
    });
    InvalidateRect(window, nullptr, FALSE);
    pump();
    EXPECT_EQ(paints, 2);
}

} // namespace
} // namespace usertest
