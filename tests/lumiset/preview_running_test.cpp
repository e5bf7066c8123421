// Starting the picture inside the control and taking the graph down: the video window's place,
// the running graph, the filters removed, and the width after a rebuild on resume.
#include <gtest/gtest.h>

#include "graph_recipes.h"
#include "platform/media/test_hooks.h"
#include "preview_fixture.h"

namespace previewtest {
namespace {

using mediatest::classOf;
using mediatest::filtersOf;
using mediatest::peerOf;
using mediatest::pinNamed;

OAFilterState stateOf(IMediaControl* control) {
    OAFilterState state = -1;
    control->GetState(0, &state);
    return state;
}

struct StartCase {
    const char* name;
    DWORD family;
    LONG videoWidth;
};

class StartTest : public PreviewTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, PlacesTheVideoInTheControlAndRunsTheGraph) {
    useFamily(GetParam().family);
    platform::media::ManualFramePacing pacing;
    ASSERT_EQ(build(), 1);
    windows->clear();

    EXPECT_EQ(preview.StartPreview(), 1);

    EXPECT_EQ(preview.m_running, 1);
    EXPECT_EQ(stateOf(preview.m_mediaControl), State_Running);

    // What the window layer was told: owned by the control, a bare child window, collapsed
    // while the graph starts, then at its place in the control's top-left corner.
    const auto changes = windows->changes();
    ASSERT_GE(changes.size(), 2u);
    const auto& collapsed = changes[changes.size() - 2];
    const auto& placed = changes.back();
    for (const auto* state : {&collapsed, &placed}) {
        EXPECT_EQ(state->owner, preview.m_hWnd);
        EXPECT_EQ(state->style, WS_CHILD);
        EXPECT_EQ(state->left, 0);
        EXPECT_EQ(state->top, 0);
    }
    EXPECT_EQ(collapsed.width, 0);
    EXPECT_EQ(collapsed.height, 0);
    EXPECT_EQ(placed.width, GetParam().videoWidth);
    EXPECT_EQ(placed.height, 240);

    // Frames reach the renderer.
    pacing.step(2);
    ComPtr<IVideoFrameAccess> access;
    ASSERT_EQ(preview.m_videoWindow->QueryInterface(IID_IVideoFrameAccess, access.putVoid()), S_OK);
    VideoFrameInfo info{};
    access->GetFrameInfo(&info);
    EXPECT_GE(info.framesReceived, 2u);
    EXPECT_EQ(info.width, 320);
}

INSTANTIATE_TEST_SUITE_P(Families, StartTest,
                         ::testing::Values(StartCase{"Win9x", VER_PLATFORM_WIN32_WINDOWS, 320},
                                           StartCase{"NT", VER_PLATFORM_WIN32_NT, 319}),
                         [](const auto& info) { return std::string(info.param.name); });

class TearDownTest : public PreviewTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(TearDownTest, StopsRemovesEveryFilterButTheCameraAndReleasesAll) {
    useFamily(GetParam());
    platform::media::ManualFramePacing pacing;
    ASSERT_EQ(build(), 1);
    preview.StartPreview();
    pacing.step(1);
    // Kept beyond the teardown to look at what it did to the graph.
    ComPtr<IGraphBuilder> graph(preview.m_graph);
    ComPtr<IMediaControl> control(preview.m_mediaControl);
    ComPtr<IBaseFilter> camera(preview.m_captureFilter);
    windows->clear();

    EXPECT_EQ(preview.TearDown(), 1);

    EXPECT_EQ(pointersSet(), "- - - - - - -");
    EXPECT_EQ(preview.m_running, 0);
    EXPECT_EQ(stateOf(control.get()), State_Stopped);
    const auto left = filtersOf(graph.get());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(classOf(left[0].get()), classOf(camera.get()));
    EXPECT_FALSE(peerOf(pinNamed(camera.get(), u"Capture").get()));
    EXPECT_FALSE(peerOf(pinNamed(camera.get(), u"Preview").get()));
    EXPECT_EQ(windows->changes().back().width, 0) << "collapsed first";
    EXPECT_EQ(windows->renderersGone(), 1) << "the renderer and its window go with the graph";
    EXPECT_EQ(pacing.streams(), 0u);

    // Again, and on an object that holds nothing: nothing more happens.
    EXPECT_EQ(preview.TearDown(), 1);
    EXPECT_EQ(pointersSet(), "- - - - - - -");
}

INSTANTIATE_TEST_SUITE_P(Families, TearDownTest,
                         ::testing::Values(VER_PLATFORM_WIN32_WINDOWS, VER_PLATFORM_WIN32_NT));

TEST_F(PreviewTest, TearDownOfAnEmptyObjectCallsNothing) {
    const long before = platform::media::liveObjects();
    EXPECT_EQ(preview.TearDown(), 1);
    EXPECT_EQ(preview.TearDown(), 1);
    EXPECT_EQ(pointersSet(), "- - - - - - -");
    EXPECT_EQ(platform::media::liveObjects(), before);
}

TEST_F(PreviewTest, TearDownOfABuiltGraphThatNeverRanDoesNotStopIt) {
    ASSERT_EQ(build(), 1);
    ComPtr<IMediaControl> control(preview.m_mediaControl);
    ComPtr<IGraphBuilder> graph(preview.m_graph);
    EXPECT_EQ(preview.TearDown(), 1);
    EXPECT_EQ(stateOf(control.get()), State_Stopped);
    EXPECT_EQ(filtersOf(graph.get()).size(), 1u);
}

// Each resume tears the graph down and builds it again on the same object. The Windows NT
// picture stays one pixel narrower than the frame, at every rebuild, instead of losing one
// more pixel each time.
struct RebuildCase {
    const char* name;
    DWORD family;
    LONG width;
};

class RebuildTest : public PreviewTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(RebuildTest, KeepsTheVideoWidthAcrossResumes) {
    useFamily(GetParam().family);
    platform::media::ManualFramePacing pacing;
    for (int resume = 0; resume < 3; ++resume) {
        ASSERT_EQ(build(), 1) << "build " << resume;
        preview.StartPreview();
        EXPECT_EQ(preview.m_videoWidth, GetParam().width) << "build " << resume;
        EXPECT_EQ(windows->changes().back().width, GetParam().width) << "build " << resume;
        EXPECT_EQ(windows->changes().back().height, 240) << "build " << resume;
        preview.TearDown(); // the suspend query
    }
}

INSTANTIATE_TEST_SUITE_P(Families, RebuildTest,
                         ::testing::Values(RebuildCase{"Win9x", VER_PLATFORM_WIN32_WINDOWS, 320},
                                           RebuildCase{"NT", VER_PLATFORM_WIN32_NT, 319}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace previewtest
