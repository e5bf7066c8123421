// The program's share of a shutter press: the capture filter's bitmap read as a picture, the PNG
// written, flushed and renamed into place. Its peer writes the same bitmap's raw bytes the same
// way, so the ratio shows what encoding the PNG costs over the disk's own flush.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "shell/still_file.h"
#include "win/bitmap.h"

namespace {

namespace fs = std::filesystem;

// A 320 x 240 bitmap as the filter hands it out, with a picture that does not compress away.
std::vector<std::uint8_t> filterBitmap() {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 320;
    header.biHeight = 240;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::vector<std::uint8_t> bytes(sizeof header + 320 * 3 * 240);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::uint32_t seed = 12345;
    for (std::size_t i = sizeof header; i < bytes.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<std::uint8_t>((i / 3 % 320) + (seed >> 28));
    }
    return bytes;
}

fs::path benchFolder() {
    const fs::path folder = fs::temp_directory_path() / "vistrel-still-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void BM_StillAsPng(benchmark::State& state) {
    const auto bytes = filterBitmap();
    const fs::path folder = benchFolder();
    for (auto _ : state) {
        const auto picture = DecodeStillBitmap(bytes);
        const StillSaveResult result = SaveStillPng(folder, *picture, std::time(nullptr));
        if (!result.saved()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StillAsPng)->Unit(benchmark::kMillisecond);

void BM_RawBitmapPeer(benchmark::State& state) {
    const auto bytes = filterBitmap();
    const fs::path folder = benchFolder();
    int n = 0;
    for (auto _ : state) {
        const fs::path temporary = folder / ".raw.part";
        const int fd = ::open(temporary.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        fs::rename(temporary, folder / ("raw-" + std::to_string(++n) + ".bmp"));
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_RawBitmapPeer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
