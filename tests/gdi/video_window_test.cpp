// The video renderer's pictures in a window: the presenter of the window layer gives the
// renderer a real child window of its owner and paints each picture into it from the
// streaming thread.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "graph_recipes.h"
#include "media_fixture.h"
#include "pixel_support.h"
#include "platform/media/test_hooks.h"
#include "platform/overlay.h"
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

// A preview area that holds the whole 320 x 240 video.
const DialogItem kBigItems[] = {
    {WC_STATICA, "", kPreview, WS_VISIBLE | WS_BORDER | SS_SUNKEN, 0, 4, 4, 240, 190},
};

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

// The renderer's picture: width x height pixels, rows from the top.
std::vector<std::uint32_t> rendererPicture(const mediatest::PreviewGraph& graph, LONG& width) {
    VideoFrameInfo info{};
    auto frames = graph.frames();
    frames->GetFrameInfo(&info);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(info.width) * info.height);
    frames->CopyFrame(reinterpret_cast<BYTE*>(pixels.data()),
                      static_cast<DWORD>(pixels.size() * sizeof(std::uint32_t)), &info);
    width = info.width;
    return pixels;
}

// How many pixels of the video window differ from the renderer's picture at the same place.
int differences(const Shot& shot, HWND video, const std::vector<std::uint32_t>& picture,
                LONG pictureWidth) {
    const RECT area = shot.clientOf(video);
    int differ = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y - area.top) * pictureWidth + (x - area.left);
            if ((shot.at(x, y) & 0xFFFFFF) != (picture[at] & 0xFFFFFF)) {
                ++differ;
            }
        }
    }
    return differ;
}

struct ShownCase {
    const char* name;
    mediatest::PreviewGraph::Recipe recipe;
    LONG width; // of the video window; the frame is 320 wide
    bool mirrored;
};

class PictureShownTest : public mediatest::MediaTest,
                         public ::testing::WithParamInterface<ShownCase> {};

// At its own size, or a column narrower, the window shows the renderer's picture pixel for
// pixel from its left edge (the narrower window drops the frame's last column), mirrored or not;
// a frozen overlay keeps that picture while frames go on.
TEST_P(PictureShownTest, TheWindowShowsTheRenderersPicturePixelForPixel) {
    const ShownCase& c = GetParam();
    platform::media::ManualFramePacing pacing;
    if (c.mirrored) {
        overlay(platform::kOverlayHFlipOn);
    }
    const DialogTemplate big{kTemplate.style,
                             0,
                             0,
                             0,
                             260,
                             200,
                             "Preview",
                             "MS Shell Dlg",
                             8,
                             kBigItems,
                             static_cast<UINT>(std::size(kBigItems))};
    HWND dialog = CreateDialogIndirectParamA(nullptr, &big, nullptr, &procedure, 0);
    ASSERT_NE(dialog, nullptr);
    HWND preview = GetDlgItem(dialog, kPreview);
    pump();
    mediatest::PreviewGraph graph;
    ASSERT_EQ(graph.build(c.recipe), S_OK);
    graph.start(preview, c.width, 240);
    pump();
    HWND video = GetWindow(preview, GW_CHILD);
    ASSERT_NE(video, nullptr);

    pacing.step(2);
    LONG pictureWidth = 0;
    const auto picture = rendererPicture(graph, pictureWidth);
    ASSERT_EQ(pictureWidth, 320);
    const Shot shot(dialog);
    EXPECT_EQ(area(shot.clientOf(video)), c.width * 240);
    EXPECT_EQ(differences(shot, video, picture, pictureWidth), 0);

    overlay(platform::kOverlayFreeze);
    pacing.step(3);
    EXPECT_EQ(differences(Shot(dialog), video, picture, pictureWidth), 0);
    overlay(platform::kOverlayUnfreeze);
    pacing.step(1);
    EXPECT_GT(differences(Shot(dialog), video, picture, pictureWidth), 0);

    graph.tearDown();
    pump();
    DestroyWindow(dialog);
    pump();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureShownTest,
    ::testing::Values(ShownCase{"NtPlain", mediatest::PreviewGraph::Recipe::NT, 320, false},
                      ShownCase{"NtNarrowMirrored", mediatest::PreviewGraph::Recipe::NT, 319, true},
                      ShownCase{"Win9xMirrored", mediatest::PreviewGraph::Recipe::Win9x, 320, true},
                      ShownCase{"Win9xNarrow", mediatest::PreviewGraph::Recipe::Win9x, 319, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gditest
