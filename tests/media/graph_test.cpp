// The filter graph: membership and names, connections and their rules, and taking a graph
// apart downstream of the capture filter.
#include <gtest/gtest.h>

#include "capturesink/capture_sink.h"
#include "glimmercam/capture_filter.h"
#include "graph_recipes.h"
#include "media_fixture.h"
#include "platform/media/test_hooks.h"
#include "win/ole.h"

namespace mediatest {
namespace {

// A failed creation is recorded without stopping the test, so the result may be null.
template <class T> ComPtr<T> create(const CLSID& clsid, const IID& iid) {
    ComPtr<T> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object.putVoid()), S_OK);
    return object;
}

// QueryFilterInfo adds a reference to the graph it reports. When `graph` is given the caller takes
// that reference and must release it; otherwise it is released here. A filter that is in no graph
// reports null.
std::u16string nameOf(IBaseFilter* filter, IFilterGraph** graph = nullptr) {
    FILTER_INFO info{};
    filter->QueryFilterInfo(&info);
    if (graph != nullptr) {
        *graph = info.pGraph;
    } else if (info.pGraph != nullptr) {
        info.pGraph->Release();
    }
    return info.achName;
}

// Compares COM identities: two interface pointers belong to the same object when their IUnknown
// pointers are equal.
bool same(IUnknown* a, IUnknown* b) {
    ComPtr<IUnknown> ia, ib;
    a->QueryInterface(IID_IUnknown, ia.putVoid());
    b->QueryInterface(IID_IUnknown, ib.putVoid());
    return ia == ib;
}

using GraphTest = MediaTest;

TEST_F(GraphTest, FiltersJoinUnderUniqueNames) {
    auto graph = create<IGraphBuilder>(CLSID_FilterGraph, IID_IGraphBuilder);
    auto first = create<IBaseFilter>(CLSID_VideoRenderer, IID_IBaseFilter);
    auto second = create<IBaseFilter>(CLSID_VideoRenderer, IID_IBaseFilter);
    auto tee = create<IBaseFilter>(CLSID_SmartTee, IID_IBaseFilter);

    EXPECT_EQ(graph->AddFilter(first.get(), u"Video Renderer"), S_OK);
    // A clashing name still joins the graph, with a success code other than S_OK and a number
    // appended to the name.
    EXPECT_EQ(graph->AddFilter(second.get(), u"Video Renderer"), VFW_S_DUPLICATE_NAME);
    EXPECT_EQ(nameOf(second.get()), u"Video Renderer 0001");
    EXPECT_EQ(graph->AddFilter(tee.get(), nullptr), S_OK);
    EXPECT_FALSE(nameOf(tee.get()).empty()) << "a filter added without a name gets one";
    // A filter already in the graph cannot be added again, whatever name it is given.
    EXPECT_EQ(graph->AddFilter(first.get(), u"again"), E_INVALIDARG);

    IFilterGraph* joined = nullptr;
    nameOf(first.get(), &joined);
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(same(joined, graph.get()));
    joined->Release();
    ComPtr<IBaseFilter> found;
    ASSERT_EQ(graph->FindFilterByName(u"Video Renderer 0001", found.put()), S_OK);
    EXPECT_TRUE(same(found.get(), second.get()));
    EXPECT_EQ(filtersOf(graph.get()).size(), 3u);

    EXPECT_EQ(graph->RemoveFilter(first.get()), S_OK);
    nameOf(first.get(), &joined);
    EXPECT_EQ(joined, nullptr) << "a removed filter leaves its graph";
    // A second removal finds nothing.
    EXPECT_EQ(graph->RemoveFilter(first.get()), VFW_E_NOT_FOUND);
    EXPECT_EQ(filtersOf(graph.get()).size(), 2u);
}

TEST_F(GraphTest, ConnectionsFollowThePinRules) {
    auto graph = create<IGraphBuilder>(CLSID_FilterGraph, IID_IGraphBuilder);
    auto control = graph.as<IMediaControl>();
    auto camera = findDevice("Orvo GLIMMERCAM Video Capture Device");
    ASSERT_TRUE(camera);
    auto renderer = create<IBaseFilter>(CLSID_VideoRenderer, IID_IBaseFilter);
    auto capture = pinNamed(camera.get(), u"Capture");
    auto input = pinNamed(renderer.get(), u"Input");
    ASSERT_TRUE(capture && input);

    // A connection needs both filters in the graph first.
    EXPECT_EQ(graph->ConnectDirect(capture.get(), input.get(), nullptr), VFW_E_NOT_IN_GRAPH);
    ASSERT_EQ(graph->AddFilter(camera.get(), nullptr), S_OK);
    ASSERT_EQ(graph->AddFilter(renderer.get(), nullptr), S_OK);
    EXPECT_EQ(graph->ConnectDirect(input.get(), capture.get(), nullptr), E_UNEXPECTED)
        << "only an output pin connects";
    ASSERT_EQ(graph->Connect(capture.get(), input.get()), S_OK);
    EXPECT_TRUE(same(peerOf(capture.get()).get(), input.get()));
    EXPECT_TRUE(same(peerOf(input.get()).get(), capture.get()));
    AM_MEDIA_TYPE out{}, in{};
    ASSERT_EQ(capture->ConnectionMediaType(&out), S_OK);
    ASSERT_EQ(input->ConnectionMediaType(&in), S_OK);
    EXPECT_TRUE(out.subtype == in.subtype);
    // The media types from ConnectionMediaType live in the caller's structures, so only their
    // format blocks are freed.
    CoTaskMemFree(out.pbFormat);
    CoTaskMemFree(in.pbFormat);
    EXPECT_EQ(graph->Connect(capture.get(), input.get()), VFW_E_ALREADY_CONNECTED);

    {
        platform::media::ManualFramePacing pacing; // no frame needed here
        ASSERT_EQ(control->Run(), S_OK);
        // While the graph runs, the graph and the pin alike refuse to break a connection or drop a
        // filter.
        EXPECT_EQ(graph->Disconnect(input.get()), VFW_E_NOT_STOPPED);
        EXPECT_EQ(graph->RemoveFilter(renderer.get()), VFW_E_NOT_STOPPED);
        EXPECT_EQ(capture->Disconnect(), VFW_E_NOT_STOPPED);
        ASSERT_EQ(control->Stop(), S_OK);
    }
    // Leaving the graph takes both ends of a filter's connections with it.
    ASSERT_EQ(graph->RemoveFilter(renderer.get()), S_OK);
    EXPECT_FALSE(peerOf(capture.get()));
    EXPECT_FALSE(peerOf(input.get()));
    EXPECT_EQ(graph->Disconnect(capture.get()), S_FALSE) << "nothing left to disconnect";
}

// One recipe with the classes that removeDownstream is expected to take out, in order.
struct RemovalCase {
    PreviewGraph::Recipe recipe;
    std::vector<CLSID> order;
};

class DownstreamRemovalTest : public MediaTest,
                              public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(DownstreamRemovalTest, RemovesTheFarthestFiltersFirstAndKeepsTheCaptureFilter) {
    PreviewGraph preview;
    ASSERT_EQ(preview.build(GetParam().recipe), S_OK);
    // The graph holds the camera, a renderer and one more filter: a smart tee for NT, a capture
    // sink for Win9x.
    ASSERT_EQ(filtersOf(preview.graph.get()).size(), 3u);
    // Nothing lies downstream of the renderer, and the walk never goes upstream.
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(preview.videoWindow->QueryInterface(IID_IBaseFilter, renderer.putVoid()), S_OK);
    preview.removeDownstream(renderer.get());
    EXPECT_TRUE(preview.removed.empty());
    // Drops this test's reference to the renderer before the renderer is removed from the graph.
    renderer.reset();

    preview.removeDownstream(preview.captureFilter.get());
    ASSERT_EQ(preview.removed.size(), GetParam().order.size());
    for (std::size_t i = 0; i < preview.removed.size(); ++i) {
        EXPECT_TRUE(preview.removed[i] == GetParam().order[i]) << "removal " << i;
    }
    auto left = filtersOf(preview.graph.get());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(classOf(left[0].get()) == glimmercam::kCaptureFilterClass);
    // Both of the capture filter's pins are left unconnected.
    for (const char16_t* name : {u"Capture", u"Preview"}) {
        EXPECT_FALSE(peerOf(pinNamed(preview.captureFilter.get(), name).get()));
    }
    // `left` holds a reference to the capture filter. Dropping it before tearDown leaves the
    // preview's members as the only references the test holds.
    left.clear();
    preview.tearDown();
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, DownstreamRemovalTest,
    ::testing::Values(
        // Capture filter, then a smart tee, then the renderer: the renderer goes first.
        RemovalCase{PreviewGraph::Recipe::NT, {CLSID_VideoRenderer, CLSID_SmartTee}},
        // The capture pin's sink, then the preview pin's renderer, in the order of the pins.
        RemovalCase{PreviewGraph::Recipe::Win9x, {capturesink::kClass, CLSID_VideoRenderer}}));

TEST_F(GraphTest, ReleasingARunningGraphStopsItsStreamsAndFreesItsFilters) {
    std::size_t threadsBefore = 0;
    {
        platform::media::ManualFramePacing pacing;
        PreviewGraph preview;
        ASSERT_EQ(preview.build(PreviewGraph::Recipe::Win9x), S_OK);
        // Threads are counted after build and before start, so any threads the running graph adds
        // show as growth.
        threadsBefore = threadCount();
        preview.start(nullptr, 320, 240);
        pacing.step(2);
        EXPECT_GT(threadCount(), threadsBefore);
        // Let go of everything without stopping: the graph stops itself as it goes.
        preview.running = false;
        preview.videoWindow.reset();
        preview.mediaControl.reset();
        preview.captureSink.reset();
        preview.streamConfig.reset();
        preview.graph.reset();
        preview.captureFilter.reset();
        preview.builder.reset();
    }
    // Checked after the pacing object and every reference are gone.
    EXPECT_EQ(threadCount(), threadsBefore);
}

} // namespace
} // namespace mediatest
