// Taking a graph apart downstream of a filter: the farthest filters go first, both ends of each
// connection are dropped, and the walk never turns upstream.
#include <gtest/gtest.h>

#include <vector>

#include "capturesink/capture_sink.h"
#include "graph_recipes.h"
#include "platform/com_object.h"
#include "preview_fixture.h"

namespace previewtest {
namespace {

using mediatest::classOf;
using mediatest::filtersOf;

// The real graph behind a front that writes down what is asked of it.
class RecordingGraph final : public platform::ComObject<IGraphBuilder> {
  public:
    explicit RecordingGraph(ComPtr<IGraphBuilder> graph) : graph_(std::move(graph)) {}

    HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* filter, LPCWSTR name) override {
        return graph_->AddFilter(filter, name);
    }
    HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter* filter) override {
        removed.push_back(classOf(filter));
        return graph_->RemoveFilter(filter);
    }
    HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters** filters) override {
        return graph_->EnumFilters(filters);
    }
    HRESULT STDMETHODCALLTYPE FindFilterByName(LPCWSTR name, IBaseFilter** filter) override {
        return graph_->FindFilterByName(name, filter);
    }
    HRESULT STDMETHODCALLTYPE ConnectDirect(IPin* output, IPin* input,
                                            const AM_MEDIA_TYPE* type) override {
        return graph_->ConnectDirect(output, input, type);
    }
    HRESULT STDMETHODCALLTYPE Disconnect(IPin* pin) override {
        PIN_DIRECTION direction = PINDIR_OUTPUT;
        pin->QueryDirection(&direction);
        disconnected.push_back(direction);
        return graph_->Disconnect(pin);
    }
    HRESULT STDMETHODCALLTYPE Connect(IPin* output, IPin* input) override {
        return graph_->Connect(output, input);
    }
    HRESULT STDMETHODCALLTYPE Render(IPin* output) override { return graph_->Render(output); }

    IGraphBuilder* real() const { return graph_.get(); }

    std::vector<CLSID> removed;
    std::vector<PIN_DIRECTION> disconnected;

  private:
    ComPtr<IGraphBuilder> graph_;
};

class DownstreamTest : public PreviewTest {
  protected:
    void TearDown() override {
        preview.TearDown();
        recorder.reset(); // the last reference to the graph
        PreviewTest::TearDown();
    }

    // Builds and starts the graph, then puts the recording front in place of the preview's
    // graph reference.
    void buildAndRecord(DWORD family) {
        useFamily(family);
        ASSERT_EQ(build(), 1);
        recorder = platform::makeComObject<RecordingGraph>(
            ComPtr<IGraphBuilder>::adopt(std::exchange(preview.m_graph, nullptr)));
        preview.m_graph = ComPtr<IGraphBuilder>(recorder.get()).detach();
    }

    ComPtr<IBaseFilter> renderer() {
        ComPtr<IBaseFilter> filter;
        preview.m_videoWindow->QueryInterface(IID_IBaseFilter, filter.putVoid());
        return filter;
    }

    ComPtr<RecordingGraph> recorder;
};

struct OrderCase {
    const char* name;
    DWORD family;
    std::vector<CLSID> removed;
};

class RemovalOrderTest : public DownstreamTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RemovalOrderTest, TearDownRemovesTheFarthestFiltersFirst) {
    buildAndRecord(GetParam().family);
    preview.StartPreview();

    preview.TearDown();

    EXPECT_EQ(recorder->removed, GetParam().removed);
    // Each connection: the input end first, then the output end.
    ASSERT_EQ(recorder->disconnected.size(), 2 * GetParam().removed.size());
    for (std::size_t i = 0; i < recorder->disconnected.size(); i += 2) {
        EXPECT_EQ(recorder->disconnected[i], PINDIR_INPUT);
        EXPECT_EQ(recorder->disconnected[i + 1], PINDIR_OUTPUT);
    }
    const auto left = filtersOf(recorder->real());
    ASSERT_EQ(left.size(), 1u) << "only the camera's filter stays";
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, RemovalOrderTest,
    ::testing::Values(
        // The camera's capture pin comes before its preview pin.
        OrderCase{"Win9x", VER_PLATFORM_WIN32_WINDOWS, {capturesink::kClass, CLSID_VideoRenderer}},
        // Capture filter, tee, renderer: the renderer before the tee.
        OrderCase{"NT", VER_PLATFORM_WIN32_NT, {CLSID_VideoRenderer, CLSID_SmartTee}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownstreamTest, NeverFollowsAConnectionUpstream) {
    buildAndRecord(VER_PLATFORM_WIN32_NT);

    // The renderer has only an input pin, connected upstream to the tee.
    preview.RemoveDownstream(renderer().get());
    EXPECT_TRUE(recorder->removed.empty());
    EXPECT_TRUE(recorder->disconnected.empty());
    EXPECT_EQ(filtersOf(recorder->real()).size(), 3u);

    // From the tee: the renderer goes, the tee and the camera upstream of it stay.
    ComPtr<IPin> teeInput =
        mediatest::peerOf(mediatest::pinNamed(preview.m_captureFilter, u"Capture").get());
    auto tee = mediatest::ownerOf(teeInput.get());
    ASSERT_EQ(classOf(tee.get()), CLSID_SmartTee);
    preview.RemoveDownstream(tee.get());
    EXPECT_EQ(recorder->removed, std::vector<CLSID>{CLSID_VideoRenderer});
    EXPECT_EQ(filtersOf(recorder->real()).size(), 2u);
    EXPECT_TRUE(mediatest::peerOf(teeInput.get())) << "the tee stays tied to the camera";
}

} // namespace
} // namespace previewtest
