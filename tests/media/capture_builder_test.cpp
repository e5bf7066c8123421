// The capture graph builder: the graphs of both preview recipes, where it looks for
// interfaces, and what it refuses.
#include <gtest/gtest.h>

#include "capturesink/capture_sink.h"
#include "glimmercam/capture_filter.h"
#include "graph_recipes.h"
#include "media_fixture.h"
#include "test_source.h"
#include "win/ole.h"

namespace mediatest {
namespace {

// Compares COM objects by identity rather than by pointer value. Each pointer is queried for
// IUnknown, because two interface pointers of one object may differ while their IUnknown pointers
// must be equal.
bool same(IUnknown* a, IUnknown* b) {
    ComPtr<IUnknown> ia, ib;
    // A null pointer matches only another null, and neither one is queried.
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    a->QueryInterface(IID_IUnknown, ia.putVoid());
    b->QueryInterface(IID_IUnknown, ib.putVoid());
    return ia == ib;
}

using CaptureBuilderTest = MediaTest;

// In this recipe the camera's preview pin feeds a video renderer, which is the object the preview
// exposes as its video window. The capture pin feeds the capture sink directly.
TEST_F(CaptureBuilderTest, TheWin9xRecipeRendersThePreviewPinAndSinksTheCapturePin) {
    PreviewGraph preview;
    ASSERT_EQ(preview.build(PreviewGraph::Recipe::Win9x), S_OK);
    auto previewPin = pinNamed(preview.captureFilter.get(), u"Preview");
    auto capturePin = pinNamed(preview.captureFilter.get(), u"Capture");
    auto shown = ownerOf(peerOf(previewPin.get()).get());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(classOf(shown.get()) == CLSID_VideoRenderer);
    EXPECT_TRUE(same(shown.get(), preview.videoWindow.get()));
    EXPECT_TRUE(same(ownerOf(peerOf(capturePin.get()).get()).get(), preview.captureSink.get()));
    // Three filters means only the camera, the renderer and the sink, so no tee was put in.
    EXPECT_EQ(filtersOf(preview.graph.get()).size(), 3u);
    preview.tearDown();
}

// Here only the camera's capture pin is used. A Smart Tee splits it, the tee's preview output
// reaches the window, its capture output stays open, and the camera's own preview pin stays
// unconnected.
TEST_F(CaptureBuilderTest, TheNtRecipeShowsTheCaptureStreamThroughASmartTee) {
    PreviewGraph preview;
    ASSERT_EQ(preview.build(PreviewGraph::Recipe::NT), S_OK);
    auto capturePin = pinNamed(preview.captureFilter.get(), u"Capture");
    auto tee = ownerOf(peerOf(capturePin.get()).get());
    ASSERT_TRUE(tee);
    EXPECT_TRUE(classOf(tee.get()) == CLSID_SmartTee);
    EXPECT_FALSE(peerOf(pinNamed(tee.get(), u"Capture").get())) << "kept free for capture";
    auto shown = ownerOf(peerOf(pinNamed(tee.get(), u"Preview").get()).get());
    EXPECT_TRUE(same(shown.get(), preview.videoWindow.get()));
    EXPECT_FALSE(peerOf(pinNamed(preview.captureFilter.get(), u"Preview").get()));
    // Gives back this test's references to the tee and the renderer before the preview is torn
    // down.
    tee.reset();
    shown.reset();
    preview.tearDown();
}

// A null category searches the filter itself, then downstream, then upstream. A pin category
// searches from that pin downstream. LOOK_UPSTREAM_ONLY and LOOK_DOWNSTREAM_ONLY restrict the
// direction, and downstream-only skips the filter itself. A GUID that names no pin category fails
// with E_FAIL.
TEST_F(CaptureBuilderTest, FindsInterfacesByCategoryAndDirection) {
    PreviewGraph preview;
    ASSERT_EQ(preview.build(PreviewGraph::Recipe::Win9x), S_OK);
    ComPtr<IBaseFilter> renderer;
    // The renderer's IBaseFilter is both the starting point for upstream searches and the object
    // expected from searches that end at the window.
    ASSERT_EQ(preview.videoWindow->QueryInterface(IID_IBaseFilter, renderer.putVoid()), S_OK);
    auto capturePin = pinNamed(preview.captureFilter.get(), u"Capture");
    struct Case {
        const char* what;
        const GUID* category;
        IBaseFilter* filter;
        const IID* iid;
        HRESULT expected;
        IUnknown* expectedObject;
    };
    // An expectedObject of nullptr means only the result code is checked, as for the upstream
    // searches from the renderer.
    const Case cases[] = {
        {"stream config on the capture pin", &PIN_CATEGORY_CAPTURE, preview.captureFilter.get(),
         &IID_IAMStreamConfig, S_OK, capturePin.get()},
        {"window downstream of the preview pin", &PIN_CATEGORY_PREVIEW, preview.captureFilter.get(),
         &IID_IVideoWindow, S_OK, renderer.get()},
        {"no window downstream of the capture pin", &PIN_CATEGORY_CAPTURE,
         preview.captureFilter.get(), &IID_IVideoWindow, E_NOINTERFACE, nullptr},
        {"the filter itself first", nullptr, preview.captureFilter.get(), &IID_IKsPropertySet, S_OK,
         preview.captureFilter.get()},
        {"then downstream", nullptr, preview.captureFilter.get(), &IID_IVideoWindow, S_OK,
         renderer.get()},
        {"then upstream", nullptr, renderer.get(), &IID_IAMStreamConfig, S_OK, nullptr},
        {"upstream only", &LOOK_UPSTREAM_ONLY, renderer.get(), &IID_IAMStreamConfig, S_OK, nullptr},
        {"downstream only skips the filter", &LOOK_DOWNSTREAM_ONLY, preview.captureFilter.get(),
         &IID_IKsPropertySet, S_OK, capturePin.get()},
        {"nothing upstream of the camera", &LOOK_UPSTREAM_ONLY, preview.captureFilter.get(),
         &IID_IAMStreamConfig, E_NOINTERFACE, nullptr},
        {"no pin of the category", &MEDIATYPE_Video, preview.captureFilter.get(),
         &IID_IAMStreamConfig, E_FAIL, nullptr},
    };
    for (const Case& c : cases) {
        IUnknown* found = nullptr;
        EXPECT_EQ(preview.builder->FindInterface(c.category, c.filter, *c.iid,
                                                 reinterpret_cast<void**>(&found)),
                  c.expected)
            << c.what;
        // Identity is compared only when the table names an object and one was found.
        if (found != nullptr && c.expectedObject != nullptr) {
            EXPECT_TRUE(same(found, c.expectedObject)) << c.what;
        }
        // A found interface carries a reference that the caller must release.
        if (found != nullptr) {
            found->Release();
        }
        // A pointer comes back exactly when the call succeeds, so every failure must leave found
        // null.
        EXPECT_EQ(found != nullptr, c.expected == S_OK) << c.what;
    }
    renderer.reset();
    capturePin.reset();
    preview.tearDown();
}

// TestSource has a capture pin but no preview pin. A preview request therefore splits the capture
// pin with a Smart Tee and reports VFW_S_NOPREVIEWPIN, which is a success code.
TEST_F(CaptureBuilderTest, APreviewOfAFilterWithoutPreviewPinComesThroughATee) {
    ComPtr<ICaptureGraphBuilder> builder;
    ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder, nullptr, CLSCTX_INPROC,
                               IID_ICaptureGraphBuilder, builder.putVoid()),
              S_OK);
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(builder->GetFiltergraph(graph.put()), S_OK) << "the builder makes its own graph";
    auto source = platform::makeComObject<TestSource>();
    ASSERT_EQ(graph->AddFilter(source.get(), u"Source"), S_OK);
    EXPECT_EQ(builder->RenderStream(&PIN_CATEGORY_PREVIEW, source->identity(), nullptr, nullptr),
              VFW_S_NOPREVIEWPIN);
    // The capture stream then comes from the tee's free capture output.
    ComPtr<IBaseFilter> sink;
    ASSERT_EQ(CoCreateInstance(capturesink::kClass, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                               sink.putVoid()),
              S_OK);
    // A sink outside the builder's graph is refused, and the tee's capture output stays free for
    // the call made after AddFilter.
    EXPECT_EQ(builder->RenderStream(&PIN_CATEGORY_CAPTURE, source->identity(), nullptr, sink.get()),
              VFW_E_NOT_IN_GRAPH)
        << "the sink is not in the graph yet";
    ASSERT_EQ(graph->AddFilter(sink.get(), nullptr), S_OK);
    ASSERT_EQ(builder->RenderStream(&PIN_CATEGORY_CAPTURE, source->identity(), nullptr, sink.get()),
              S_OK);
    auto tee = ownerOf(peerOf(pinNamed(source.get(), u"Capture").get()).get());
    ASSERT_TRUE(tee);
    EXPECT_TRUE(classOf(tee.get()) == CLSID_SmartTee);
    EXPECT_TRUE(
        same(ownerOf(peerOf(pinNamed(tee.get(), u"Capture").get()).get()).get(), sink.get()));
    EXPECT_EQ(builder->RenderStream(&PIN_CATEGORY_CAPTURE, source->identity(), nullptr, nullptr),
              VFW_E_ALREADY_CONNECTED)
        << "both tee outputs are taken";
    // Once the builder holds a graph, even that same graph cannot be set again.
    EXPECT_EQ(builder->SetFiltergraph(graph.get()), E_UNEXPECTED);
}

// The camera comes from device enumeration and is in no graph at first, so rendering it fails
// until it is added to the builder's own graph.
TEST_F(CaptureBuilderTest, RefusesSourcesOutsideItsGraph) {
    ComPtr<ICaptureGraphBuilder> builder;
    ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder, nullptr, CLSCTX_INPROC,
                               IID_ICaptureGraphBuilder, builder.putVoid()),
              S_OK);
    auto camera = findDevice("Orvo GLIMMERCAM Video Capture Device");
    ASSERT_TRUE(camera);
    EXPECT_EQ(builder->RenderStream(nullptr, camera.get(), nullptr, nullptr), VFW_E_NOT_IN_GRAPH);
    // A null source is checked first and gives E_POINTER rather than a graph-membership error.
    EXPECT_EQ(builder->RenderStream(nullptr, nullptr, nullptr, nullptr), E_POINTER);
    // A pin may be given instead of its filter.
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(builder->GetFiltergraph(graph.put()), S_OK);
    ASSERT_EQ(graph->AddFilter(camera.get(), nullptr), S_OK);
    auto preview = pinNamed(camera.get(), u"Preview");
    // A null category renders the given pin, and a second call finds that pin already connected.
    EXPECT_EQ(builder->RenderStream(nullptr, preview.get(), nullptr, nullptr), S_OK);
    EXPECT_EQ(builder->RenderStream(nullptr, preview.get(), nullptr, nullptr),
              VFW_E_ALREADY_CONNECTED);
}

} // namespace
} // namespace mediatest
