// The camera's picture path at 320 x 240: the whole per-frame cost (scene, register
// adjustments, format conversion, overlay, into the renderer's picture) against libyuv's
// YUY2-to-ARGB conversion of one frame, the two in alternating bursts of the same run, each
// side's best burst in CPU time (bench/interleaved.h); the frames from a register
// write to the first picture that shows it; and the preview's share of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <time.h>
#include <vector>

#include <libyuv/convert_argb.h>

#include "bench_camera.h"
#include "glimmercam/capture_filter.h"
#include "interleaved.h"
#include "platform/com_object.h"
#include "platform/media/media_type.h"
#include "platform/media/test_hooks.h"
#include "platform/overlay.h"
#include "win/gdi.h"
#include "win/ole.h"

namespace {

using bench::ComPtr;
using Clock = std::chrono::steady_clock;

bench::BenchRoot& benchRoot() {
    static bench::BenchRoot root;
    return root;
}

void overlay(DWORD code) {
    HDC screen = GetDC(nullptr);
    ExtEscape(screen, platform::kOverlayEscape, sizeof code, reinterpret_cast<LPCSTR>(&code), 0,
              nullptr);
    ReleaseDC(nullptr, screen);
}

class Sample final : public platform::ComObject<IMediaSample> {
  public:
    explicit Sample(std::size_t size) : buffer_(size) {}
    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override {
        *buffer = buffer_.data();
        return S_OK;
    }
    LONG STDMETHODCALLTYPE GetSize() override { return static_cast<LONG>(buffer_.size()); }
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME*, REFERENCE_TIME*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return S_OK; }
    LONG STDMETHODCALLTYPE GetActualDataLength() override { return actual_; }
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG length) override {
        actual_ = length;
        return S_OK;
    }

  private:
    std::vector<BYTE> buffer_;
    LONG actual_ = 0;
};

// The yardstick: libyuv's conversion of one YUY2 frame to ARGB.
struct Yardstick {
    std::vector<std::uint8_t> yuy2 = std::vector<std::uint8_t>(320 * 240 * 2, 0x80);
    std::vector<std::uint8_t> argb = std::vector<std::uint8_t>(320 * 240 * 4);
    void operator()() {
        libyuv::YUY2ToARGB(yuy2.data(), 640, argb.data(), 1280, 320, 240);
        benchmark::DoNotOptimize(argb.data());
    }
};

void BM_Yardstick_YUY2ToARGB(benchmark::State& state) {
    std::vector<std::uint8_t> yuy2(320 * 240 * 2, 0x80), argb(320 * 240 * 4);
    for (auto _ : state) {
        libyuv::YUY2ToARGB(yuy2.data(), 640, argb.data(), 1280, 320, 240);
        benchmark::DoNotOptimize(argb.data());
    }
}
BENCHMARK(BM_Yardstick_YUY2ToARGB);

ComPtr<IPin> pinNamed(IBaseFilter* filter, const char16_t* name) {
    ComPtr<IPin> pin;
    filter->FindPin(name, pin.put());
    return pin;
}

// One frame through the capture pin and the renderer's input, as a streaming thread runs it.
// Arguments: 0 YUY2 / 1 RGB24; 0 factory settings / 1 every adjustment away from neutral
// (contrast, hue, colour, sharpness, interpolated frame, flipped overlay).
void BM_FramePipeline(benchmark::State& state) {
    benchRoot();
    const bool rgb24 = state.range(0) != 0;
    const bool adjusted = state.range(1) != 0;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> renderer;
    bench::Preview devices;
    {
        // Only the camera is wanted from the preview set-up; its graph goes.
        ComPtr<ICreateDevEnum> enumerator;
        ComPtr<IEnumMoniker> each;
        CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                         enumerator.putVoid());
        enumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, each.put(), 0);
        IMoniker* moniker = nullptr;
        each->Next(1, &moniker, nullptr);
        moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, devices.camera.putVoid());
        moniker->Release();
    }
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder, graph.putVoid());
    CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                     renderer.putVoid());
    graph->AddFilter(devices.camera.get(), nullptr);
    graph->AddFilter(renderer.get(), nullptr);
    auto capture = pinNamed(devices.camera.get(), u"Capture");
    auto input = pinNamed(renderer.get(), u"Input");
    auto type = rgb24 ? platform::media::videoMediaType(MEDIASUBTYPE_RGB24, 320, 240, 24, 0, 333333)
                      : platform::media::videoMediaType(MEDIASUBTYPE_YUY2, 320, 240, 16, 0x32595559,
                                                        333333);
    if (graph->ConnectDirect(capture.get(), input.get(), &type.get()) != S_OK) {
        state.SkipWithError("cannot connect the camera to the renderer");
        return;
    }
    bench::CameraRegisters registers;
    if (adjusted) {
        registers.write(1, 40);   // contrast
        registers.write(2, 40);   // hue
        registers.write(3, 44);   // colour
        registers.write(4, 40);   // sharpness
        registers.write(5, 0x30); // interpolated frame
        overlay(platform::kOverlayHFlipOn);
    }
    ComPtr<IStreamSource> source = capture.as<IStreamSource>();
    ComPtr<IMemInputPin> receiver = input.as<IMemInputPin>();
    ComPtr<Sample> sample = platform::makeComObject<Sample>(230400);
    std::uint64_t frame = 0;
    Yardstick yardstick;
    bench::BestOf best;
    for (auto _ : state) {
        best = bench::interleaved(
            [&] {
                source->FillSample(sample.get(), static_cast<REFERENCE_TIME>(frame) * 333333,
                                   frame);
                receiver->Receive(sample.get());
                ++frame;
            },
            yardstick, 15, 30);
    }
    state.counters["frame_us"] = best.work;
    state.counters["yardstick_us"] = best.yardstick;
    state.counters["times_yardstick"] = best.ratio();
    overlay(platform::kOverlayDefaults);
    if (adjusted) {
        registers.write(1, 32);
        registers.write(2, 32);
        registers.write(3, 32);
        registers.write(4, 24);
        registers.write(5, 0x20);
    }
    graph.reset();
}
BENCHMARK(BM_FramePipeline)
    ->ArgNames({"rgb24", "adjusted"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Frames from a brightness write to the first picture drawn with it, the streams stepped one
// frame at a time.
void BM_RegisterToFrame(benchmark::State& state) {
    benchRoot();
    platform::media::ManualFramePacing pacing;
    bench::Preview preview;
    if (!preview.build()) {
        state.SkipWithError("cannot build the preview");
        return;
    }
    bench::CameraRegisters registers;
    preview.control->Run();
    registers.write(0, 20);
    pacing.step(2);
    const double dark = bench::meanLuma(preview.frames.get());
    registers.write(0, 50);
    pacing.step(2);
    const double bright = bench::meanLuma(preview.frames.get());
    const double middle = (dark + bright) / 2;
    std::uint64_t changes = 0, frames = 0;
    bool toBright = false;
    for (auto _ : state) {
        registers.write(0, toBright ? 50 : 20);
        int n = 0;
        do {
            pacing.step(1);
            ++n;
        } while (n < 10 && (bench::meanLuma(preview.frames.get()) > middle) != toBright);
        frames += static_cast<std::uint64_t>(n);
        ++changes;
        toBright = !toBright;
    }
    preview.stop();
    registers.write(0, 32);
    state.counters["frames_to_show"] = static_cast<double>(frames) / static_cast<double>(changes);
}
BENCHMARK(BM_RegisterToFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

// The same in real time at 30 frames a second, in frame periods.
void BM_RegisterToFrameRealTime(benchmark::State& state) {
    benchRoot();
    bench::Preview preview;
    if (!preview.build()) {
        state.SkipWithError("cannot build the preview");
        return;
    }
    bench::CameraRegisters registers;
    registers.write(0, 20);
    preview.control->Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double dark = bench::meanLuma(preview.frames.get());
    registers.write(0, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double middle = (dark + bench::meanLuma(preview.frames.get())) / 2;
    bool toBright = false;
    double worst = 0, total = 0;
    int phase = 0;
    for (auto _ : state) {
        // Writes land at different points of the frame period.
        phase = (phase + 7) % 33;
        std::this_thread::sleep_for(std::chrono::milliseconds(phase));
        const auto start = Clock::now();
        registers.write(0, toBright ? 50 : 20);
        VideoFrameInfo info{};
        preview.frames->GetFrameInfo(&info);
        std::uint64_t seen = info.framesDrawn;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            preview.frames->GetFrameInfo(&info);
            if (info.framesDrawn == seen) {
                continue;
            }
            seen = info.framesDrawn;
            if ((bench::meanLuma(preview.frames.get()) > middle) == toBright) {
                break;
            }
        }
        const double periods =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 33.333;
        state.SetIterationTime(periods * 0.033333);
        worst = std::max(worst, periods);
        total += periods;
        toBright = !toBright;
    }
    preview.stop();
    registers.write(0, 32);
    state.counters["mean_frame_periods"] = total / static_cast<double>(state.iterations());
    state.counters["worst_frame_periods"] = worst;
}
BENCHMARK(BM_RegisterToFrameRealTime)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The running preview (preview pin to the renderer and capture pin to the sink, both at 30
// frames a second) as a share of one core, over three seconds.
void BM_PreviewCpuShare(benchmark::State& state) {
    benchRoot();
    bench::Preview preview;
    if (!preview.build()) {
        state.SkipWithError("cannot build the preview");
        return;
    }
    double share = 0, rate = 0;
    for (auto _ : state) {
        preview.control->Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // settled
        VideoFrameInfo before{}, after{};
        preview.frames->GetFrameInfo(&before);
        const double cpu = processCpuSeconds();
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double used = processCpuSeconds() - cpu;
        preview.frames->GetFrameInfo(&after);
        preview.stop();
        share = 100 * used / wall;
        rate = static_cast<double>(after.framesDrawn - before.framesDrawn) / wall;
        state.SetIterationTime(wall);
    }
    state.counters["core_percent"] = share;
    state.counters["frames_per_second"] = rate;
}
BENCHMARK(BM_PreviewCpuShare)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
