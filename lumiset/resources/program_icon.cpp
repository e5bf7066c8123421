// Icon 128, the program's icon: a small camera, front view, in 32 x 32 and 16 x 16, drawn with
// the sixteen colours of the standard palette. The images are made once from one shape scaled
// to each size, so both sizes stay alike.
#include <array>
#include <cstdint>

#include "resources.h"

namespace {

// Colours of the 16-colour palette that the icon uses (0xAARRGGBB).
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kDarkGrey = 0xFF808080;
constexpr std::uint32_t kLightGrey = 0xFFC0C0C0;
constexpr std::uint32_t kNavy = 0xFF000080;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kTeal = 0xFF008080;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;

// The colour at (x, y) of an image of `size` pixels, the shape laid out on a 32-unit grid.
std::uint32_t pixelAt(int x, int y, int size) {
    // Centre of the pixel in grid units, doubled to stay in integers.
    const int gx = (2 * x + 1) * 32 / size;
    const int gy = (2 * y + 1) * 32 / size;
    const auto inside = [&](int left, int top, int right, int bottom) {
        return gx >= 2 * left && gx < 2 * right && gy >= 2 * top && gy < 2 * bottom;
    };
    const int dx = gx - 32;
    const int dy = gy - 36;
    const int lensDistance = dx * dx + dy * dy; // in quarter units squared
    if (lensDistance < 4 * 5 * 5) {
        // Glass, with a highlight at its upper left.
        const int hx = gx - 29;
        const int hy = gy - 33;
        return hx * hx + hy * hy < 4 * 2 * 2 ? kWhite : kBlue;
    }
    if (lensDistance < 4 * 7 * 7) {
        return kNavy;
    }
    if (lensDistance < 4 * 8 * 8) {
        return kBlack;
    }
    if (inside(4, 10, 28, 28)) {
        const bool edge = !inside(5, 11, 27, 27);
        if (edge) {
            return kBlack;
        }
        if (inside(22, 13, 25, 15)) {
            return kRed; // the recording light
        }
        return inside(5, 11, 27, 13) ? kLightGrey : kDarkGrey;
    }
    if (inside(10, 6, 18, 10)) {
        return inside(11, 7, 17, 10) ? kTeal : kBlack; // the viewfinder
    }
    return kClear;
}

template <int Size> const std::array<std::uint32_t, Size * Size>& image() {
    static const std::array<std::uint32_t, Size* Size> pixels = [] {
        std::array<std::uint32_t, Size * Size> made{};
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                made[static_cast<std::size_t>(y * Size + x)] = pixelAt(x, y, Size);
            }
        }
        return made;
    }();
    return pixels;
}

} // namespace

std::span<const platform::resources::IconImage> ProgramIconImages() {
    static const platform::resources::IconImage images[] = {
        {32, 32, image<32>().data()},
        {16, 16, image<16>().data()},
    };
    return images;
}
