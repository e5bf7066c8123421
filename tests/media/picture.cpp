/*
 * Measures a captured frame. capture copies the renderer's current picture as 32-bit pixels, with
 * red in bits 16–23, green in 8–15 and blue in 0–7, and the other functions average brightness,
 * colour or detail over a rectangular region of it. Luma uses the BT.601 weights, and chroma uses
 * the matching U and V scale factors. Every region must lie inside the picture and hold at least
 * one pixel, or the averages divide by zero.
 */
#include "picture.h"

#include <cmath>

namespace mediatest {
namespace {

double lumaOf(std::uint32_t p) {
    return 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
}

template <class Each> void forEach(const Picture& p, Region r, Each each) {
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            each(x, y, p.at(x, y));
        }
    }
}

} // namespace

Picture capture(IVideoFrameAccess* frames) {
    Picture picture;
    frames->GetFrameInfo(&picture.info);
    // The vector is sized from the frame info first, and CopyFrame is given its length at four
    // bytes per pixel.
    picture.pixels.resize(static_cast<std::size_t>(picture.info.width) * picture.info.height);
    frames->CopyFrame(reinterpret_cast<BYTE*>(picture.pixels.data()),
                      static_cast<DWORD>(picture.pixels.size() * 4), &picture.info);
    return picture;
}

// Flips left to right: in a 320-wide picture, column 0 takes column 319's pixel.
Picture mirrored(const Picture& picture) {
    Picture out = picture;
    for (int y = 0; y < picture.info.height; ++y) {
        for (int x = 0; x < picture.info.width; ++x) {
            out.pixels[static_cast<std::size_t>(y) * picture.info.width + x] =
                picture.at(picture.info.width - 1 - x, y);
        }
    }
    return out;
}

double meanLuma(const Picture& p, Region r) {
    double sum = 0;
    forEach(p, r, [&](int, int, std::uint32_t px) { sum += lumaOf(px); });
    return sum / (r.width * r.height);
}

double lumaSpread(const Picture& p, Region r) {
    const double mean = meanLuma(p, r);
    double sum = 0;
    forEach(p, r, [&](int, int, std::uint32_t px) {
        const double d = lumaOf(px) - mean;
        sum += d * d;
    });
    // The standard deviation of luma around the region's mean, dividing by the pixel count rather
    // than one less.
    return std::sqrt(sum / (r.width * r.height));
}

double Chroma::magnitude() const {
    return std::hypot(u, v);
}

double Chroma::degrees() const {
    // The hue angle in degrees, from −180 to 180, measured from the U axis.
    return std::atan2(v, u) * 180 / 3.14159265358979323846;
}

Chroma meanChroma(const Picture& p, Region r) {
    double u = 0, v = 0;
    forEach(p, r, [&](int, int, std::uint32_t px) {
        const double y = lumaOf(px);
        u += 0.492 * ((px & 0xFF) - y);
        v += 0.877 * (((px >> 16) & 0xFF) - y);
    });
    const double n = r.width * r.height;
    return {u / n, v / n};
}

// Unlike the magnitude of meanChroma, this averages each pixel's own chroma magnitude, so opposite
// colours do not cancel.
double colourfulness(const Picture& p, Region r) {
    double sum = 0;
    forEach(p, r, [&](int, int, std::uint32_t px) {
        const double y = lumaOf(px);
        sum += std::hypot(0.492 * ((px & 0xFF) - y), 0.877 * (((px >> 16) & 0xFF) - y));
    });
    return sum / (r.width * r.height);
}

// The mean absolute luma step between horizontal neighbours inside the region. The last column has
// no right neighbour, hence width − 1 in the count, so the region needs at least two columns.
double detailEnergy(const Picture& p, Region r) {
    double sum = 0;
    forEach(p, r, [&](int x, int y, std::uint32_t px) {
        if (x + 1 < r.x + r.width) {
            sum += std::fabs(lumaOf(px) - lumaOf(p.at(x + 1, y)));
        }
    });
    return sum / ((r.width - 1) * r.height);
}

double lineDifference(const Picture& p, Region r) {
    double sum = 0;
    int n = 0;
    // Pairs each even row with the odd row below it. Starting at y = 3 with height 4 gives pairs
    // (2,3) and (4,5), the first reaching one row above the region. The result is 0 when no pair
    // fits.
    for (int y = r.y - r.y % 2; y + 1 < r.y + r.height; y += 2) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            sum += std::fabs(lumaOf(p.at(x, y)) - lumaOf(p.at(x, y + 1)));
            ++n;
        }
    }
    return n == 0 ? 0 : sum / n;
}

Colour meanColour(const Picture& p, Region r) {
    Colour c{0, 0, 0};
    forEach(p, r, [&](int, int, std::uint32_t px) {
        c.red += (px >> 16) & 0xFF;
        c.green += (px >> 8) & 0xFF;
        c.blue += px & 0xFF;
    });
    const double n = r.width * r.height;
    return {c.red / n, c.green / n, c.blue / n};
}

} // namespace mediatest
