// The video renderer's pictures in a window: the presenter of the window layer gives the
// renderer a real child window of its owner and paints each picture into it from the
// streaming thread.
#include <gtest/gtest.h>

#include <set>

#include "graph_recipes.h"
#include "media_fixture.h"
#include "pixel_support.h"
#include "platform/media/test_hooks.h"
#include "win/commctrl.h"
#include "win/gdi.h"

namespace gditest {
namespace {

constexpr WORD kPreview = 1065;
constexpr COLORREF kBlue = RGB(0, 0, 255);

const DialogItem kItems[] = {
    {WC_STATICA, "", kPreview, WS_VISIBLE | WS_BORDER | SS_SUNKEN, 0, 4, 4, 150, 110},
};
const DialogTemplate kTemplate{WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
                               0,
                               0,
                               0,
                               160,
                               120,
                               "Preview",
                               "MS Shell Dlg",
                               8,
                               kItems,
                               static_cast<UINT>(std::size(kItems))};

INT_PTR CALLBACK procedure(HWND, UINT message, WPARAM wParam, LPARAM) {
    static HBRUSH blue = CreateSolidBrush(kBlue);
    if (message == WM_CTLCOLORSTATIC) {
        SetBkColor(reinterpret_cast<HDC>(wParam), kBlue);
        return reinterpret_cast<INT_PTR>(blue);
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
}

using VideoWindowTest = mediatest::MediaTest;

TEST_F(VideoWindowTest, ARunningGraphPaintsItsPicturesIntoAChildOfTheOwner) {
    platform::media::ManualFramePacing pacing;
    HWND dialog = CreateDialogIndirectParamA(nullptr, &kTemplate, nullptr, &procedure, 0);
    ASSERT_NE(dialog, nullptr);
    HWND preview = GetDlgItem(dialog, kPreview);
    pump();

    mediatest::PreviewGraph graph;
    ASSERT_EQ(graph.build(mediatest::PreviewGraph::Recipe::NT), S_OK);
    graph.start(preview, 160, 120);
    pump();

    HWND video = GetWindow(preview, GW_CHILD);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(video, GWL_STYLE)) & (WS_CHILD | WS_VISIBLE),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    RECT placed{};
    GetClientRect(video, &placed);
    EXPECT_EQ(placed.right, 160);
    EXPECT_EQ(placed.bottom, 120);

    pacing.step(3);
    const Shot shot(dialog);
    const RECT videoArea = shot.clientOf(video);
    std::set<std::uint32_t> colours;
    for (int y = videoArea.top; y < videoArea.bottom; y += 3) {
        for (int x = videoArea.left; x < videoArea.right; x += 3) {
            colours.insert(shot.at(x, y));
        }
    }
    // A picture, not the brush nor the black of a window without one.
    EXPECT_EQ(shot.countColour(videoArea, kBlue), 0);
    EXPECT_LT(shot.countColour(videoArea, RGB(0, 0, 0)), area(videoArea) / 2);
    EXPECT_GT(colours.size(), 20u);
    // Around the video the preview keeps its brush.
    const RECT previewArea = shot.clientOf(preview);
    if (previewArea.right - 2 > videoArea.right) {
        EXPECT_EQ(shot.at(previewArea.right - 2, previewArea.bottom - 2), pixelOf(kBlue));
    }

    // A repaint of the owner brings the last picture back over the brush.
    RedrawWindow(preview, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const Shot again(dialog);
    EXPECT_EQ(again.countColour(videoArea, kBlue), 0);

    graph.tearDown();
    pump();
    EXPECT_FALSE(IsWindow(video));
    DestroyWindow(dialog);
    pump();
}

} // namespace
} // namespace gditest
