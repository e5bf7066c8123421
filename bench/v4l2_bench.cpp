// A real camera's frame to the preview's 320 x 240 picture: a 1280 x 720 MJPEG frame (decoded
// with DCT scaling) and a 640 x 480 YUYV frame, each measured in thread CPU time interleaved
// with libyuv's YUY2-to-ARGB conversion of one 320 x 240 frame, the yardstick, so that the
// ratio holds whatever else the machine does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <turbojpeg.h>
#include <vector>

#include <libyuv/convert_argb.h>

#include "v4l2/frame_decoder.h"

namespace {

double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// A camera-like picture: smooth gradients and some detail, as YUYV.
std::vector<std::uint8_t> yuyvPicture(int width, int height) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 2) {
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * width + x) * 2];
            p[0] = static_cast<std::uint8_t>(40 + 150 * x / width + ((x / 8 + y / 8) % 2) * 20);
            p[1] = static_cast<std::uint8_t>(128 + 60 * std::sin(y * 0.02));
            p[2] = static_cast<std::uint8_t>(p[0] + 5);
            p[3] = static_cast<std::uint8_t>(128 + 60 * std::cos(x * 0.015));
        }
    }
    return out;
}

std::vector<std::uint8_t> jpegOf(int width, int height) {
    const auto yuyv = yuyvPicture(width, height);
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(width) * height * 4);
    libyuv::YUY2ToARGB(yuyv.data(), width * 2, argb.data(), width * 4, width, height);
    tjhandle compressor = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(compressor, argb.data(), width, width * 4, height, TJPF_BGRA, &jpeg, &size,
                TJSAMP_422, 80, 0);
    std::vector<std::uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(compressor);
    return out;
}

template <typename Decode> void interleaved(benchmark::State& state, Decode decode) {
    std::vector<std::uint8_t> yuy2(320 * 240 * 2, 0x80), argb(320 * 240 * 4);
    double decoding = 0, yardstick = 0;
    for (auto _ : state) {
        const double a = threadCpuMicroseconds();
        decode();
        const double b = threadCpuMicroseconds();
        libyuv::YUY2ToARGB(yuy2.data(), 640, argb.data(), 1280, 320, 240);
        benchmark::DoNotOptimize(argb.data());
        const double c = threadCpuMicroseconds();
        decoding += b - a;
        yardstick += c - b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = decoding / n;
    state.counters["yardstick_us"] = yardstick / n;
    state.counters["ratio"] = yardstick > 0 ? decoding / yardstick : 0;
}

void BM_Mjpeg1280x720ToPreview(benchmark::State& state) {
    const auto jpeg = jpegOf(1280, 720);
    glimmercam::v4l2::FrameDecoder decoder(320, 240);
    std::vector<std::uint32_t> out(320 * 240);
    interleaved(state, [&] {
        if (!decoder.mjpeg(jpeg.data(), jpeg.size(), out.data())) {
            state.SkipWithError("the frame did not decode");
        }
    });
    state.counters["jpeg_kb"] = static_cast<double>(jpeg.size()) / 1024;
}

void BM_Yuyv640x480ToPreview(benchmark::State& state) {
    const auto yuyv = yuyvPicture(640, 480);
    glimmercam::v4l2::FrameDecoder decoder(320, 240);
    std::vector<std::uint32_t> out(320 * 240);
    interleaved(state, [&] { decoder.yuyv(yuyv.data(), yuyv.size(), 640, 480, out.data()); });
}

BENCHMARK(BM_Mjpeg1280x720ToPreview)->MinTime(2);
BENCHMARK(BM_Yuyv640x480ToPreview)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
