// Streaming: frames from Run to Stop on the framework's threads, paced by the platform clock
// or stepped by the test, and nothing left running afterwards.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "capturesink/capture_sink.h"
#include "glimmercam/capture_filter.h"
#include "graph_recipes.h"
#include "media_fixture.h"
#include "picture.h"
#include "platform/clock.h"
#include "platform/media/test_hooks.h"
#include "platform/media/video_presenter.h"

namespace mediatest {
namespace {

std::uint64_t sinkSamples(IBaseFilter* sink) {
    IUnknown* statistics = nullptr;
    if (sink == nullptr || FAILED(sink->QueryInterface(capturesink::kStatisticsInterface,
                                                       reinterpret_cast<void**>(&statistics)))) {
        return 0;
    }
    const auto samples =
        static_cast<capturesink::ICaptureSinkStatistics*>(static_cast<void*>(statistics))
            ->Samples();
    statistics->Release();
    return samples;
}

HRESULT setProperty(IBaseFilter* filter, DWORD id, DWORD value = 0) {
    ComPtr<IKsPropertySet> properties;
    if (FAILED(filter->QueryInterface(IID_IKsPropertySet, properties.putVoid()))) {
        return E_NOINTERFACE;
    }
    return properties->Set(glimmercam::kPrivatePropertySet, id, nullptr, 0, &value, sizeof value);
}

class StreamingTest : public MediaTest,
                      public ::testing::WithParamInterface<PreviewGraph::Recipe> {};

TEST_P(StreamingTest, RunDeliversEachFrameToTheRendererAndStopEndsTheThreads) {
    platform::media::ManualFramePacing pacing;
    PreviewGraph preview;
    ASSERT_EQ(preview.build(GetParam()), S_OK);
    // The camera's driver has its own threads by now; the graph adds only its streams.
    const std::size_t threadsBefore = threadCount();
    preview.start(nullptr, 320, 240);
    const bool win9x = GetParam() == PreviewGraph::Recipe::Win9x;
    // One streaming thread per running source pin: preview and capture, or capture alone.
    EXPECT_EQ(pacing.streams(), win9x ? 2u : 1u);
    EXPECT_EQ(threadCount(), threadsBefore + pacing.streams());

    pacing.step(3);
    auto frames = preview.frames();
    ASSERT_TRUE(frames);
    Picture picture = capture(frames.get());
    EXPECT_EQ(picture.info.width, 320);
    EXPECT_EQ(picture.info.height, 240);
    EXPECT_EQ(picture.info.framesReceived, 3u);
    EXPECT_EQ(picture.info.framesDrawn, 3u);
    EXPECT_GT(meanLuma(picture, picture.whole()), 40) << "a picture, not black";
    if (win9x) {
        EXPECT_EQ(sinkSamples(preview.captureSink.get()), 3u);
    }

    preview.mediaControl->Stop();
    preview.running = false;
    EXPECT_EQ(threadCount(), threadsBefore);
    pacing.step(2); // no stream runs: nothing to wait for
    EXPECT_EQ(capture(frames.get()).info.framesReceived, 3u);

    // A second run starts the streams again.
    preview.start(nullptr, 320, 240);
    pacing.step(1);
    EXPECT_EQ(capture(frames.get()).info.framesDrawn, 4u);
    frames.reset();
    preview.tearDown();
    EXPECT_LE(threadCount(), threadsBefore);
}

INSTANTIATE_TEST_SUITE_P(Recipes, StreamingTest,
                         ::testing::Values(PreviewGraph::Recipe::Win9x, PreviewGraph::Recipe::NT));

// Counts drawn frames and lets a test wait for a number of them.
class FrameCounter final : public platform::media::VideoPresenter {
  public:
    void windowChanged(IVideoWindow*, const platform::media::VideoWindowState&) override {}
    void frameDrawn(IVideoWindow*, const platform::media::VideoPixels&, LONG, LONG,
                    const platform::media::VideoWindowState&) override {
        {
            std::lock_guard lock(mutex_);
            ++frames_;
        }
        changed_.notify_all();
    }
    void rendererGone(IVideoWindow*) override {}

    void waitFor(std::uint64_t frames) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return frames_ >= frames; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t frames_ = 0;
};

struct PresenterInstalled {
    explicit PresenterInstalled(std::shared_ptr<platform::media::VideoPresenter> presenter) {
        platform::media::setVideoPresenter(std::move(presenter));
    }
    ~PresenterInstalled() { platform::media::setVideoPresenter(nullptr); }
};

using ClockPacingTest = MediaTest;

TEST_F(ClockPacingTest, FramesArePacedByThePlatformClock) {
    platform::ScopedVirtualClock clock;
    auto counter = std::make_shared<FrameCounter>();
    PresenterInstalled installed(counter);
    PreviewGraph preview;
    ASSERT_EQ(preview.build(PreviewGraph::Recipe::NT), S_OK);
    const std::uint64_t start = clock->nowMs();
    preview.start(nullptr, 320, 240);
    counter->waitFor(31);
    preview.tearDown();
    // 30 frame periods passed between the first frame and the 31st: about a second.
    EXPECT_GE(clock->nowMs() - start, 30u * 333u / 10u);
}

TEST_F(ClockPacingTest, TheCameraPropertiesStopFramesAndTheCapturePin) {
    platform::media::ManualFramePacing pacing;
    PreviewGraph preview;
    ASSERT_EQ(preview.build(PreviewGraph::Recipe::Win9x), S_OK);
    preview.start(nullptr, 320, 240);
    auto frames = preview.frames();
    IBaseFilter* camera = preview.captureFilter.get();
    const auto received = [&] { return capture(frames.get()).info.framesReceived; };

    pacing.step(1);
    ASSERT_EQ(received(), 1u);
    ASSERT_EQ(setProperty(camera, glimmercam::kPropertyStopVideo), S_OK);
    pacing.step(2);
    EXPECT_EQ(received(), 1u);
    EXPECT_EQ(sinkSamples(preview.captureSink.get()), 1u);
    ASSERT_EQ(setProperty(camera, glimmercam::kPropertyStartVideo), S_OK);
    pacing.step(1);
    EXPECT_EQ(received(), 2u);

    ASSERT_EQ(setProperty(camera, glimmercam::kPropertyDisableCapturePin, 1), S_OK);
    pacing.step(2);
    EXPECT_EQ(received(), 4u) << "the preview goes on";
    EXPECT_EQ(sinkSamples(preview.captureSink.get()), 2u) << "the capture pin is held";
    ASSERT_EQ(setProperty(camera, glimmercam::kPropertyDisableCapturePin, 0), S_OK);
    pacing.step(1);
    EXPECT_EQ(sinkSamples(preview.captureSink.get()), 3u);
    frames.reset();
    preview.tearDown();
}

} // namespace
} // namespace mediatest
