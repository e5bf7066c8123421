/*
 * Generates the synthetic YUYV test scene and renders frames of it under the picture controls.
 * pictureSettings turns brightness, contrast, saturation and hue into offsets from their defaults.
 * Picture builds the unadjusted scene once at construction. render keeps a copy adjusted for the
 * last settings it saw, copies that copy out, and then draws the moving square on top. Both pixels
 * of a YUYV pair share one colour, so all drawing works on even columns in four-byte steps.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <linux/videodev2.h>
#include <numbers>

#include "controls.h"

namespace v4l2double {

namespace {

struct Yuv {
    std::uint8_t y, u, v;
};

constexpr Yuv kRed{81, 90, 240};
constexpr Yuv kGreen{145, 54, 34};
constexpr Yuv kBlue{41, 240, 110};
constexpr Yuv kWhite{235, 128, 128};

std::uint8_t grey(double level) {
    // Maps 0..1 onto video-range luma 16..235; 0.5 gives 16 + lround(109.5) = 126.
    return static_cast<std::uint8_t>(16 + std::lround(level * 219));
}

// How far a control stands from its default, as a share of its whole range.
double offset(const Controls& controls, std::uint32_t id) {
    // A missing control, or one whose range is a single value, counts as no offset, which also
    // avoids dividing by zero.
    const ControlSpec* spec = controls.spec(id);
    if (spec == nullptr || spec->maximum == spec->minimum) {
        return 0;
    }
    // For a range of 0..255 with default 128 and value 20, this gives -108/255, about -0.42.
    return static_cast<double>(*controls.value(id) - spec->defaultValue) /
           static_cast<double>(spec->maximum - spec->minimum);
}

Yuv adjust(Yuv in, const PictureSettings& settings) {
    // Luma is scaled about 126, the grey(0.5) level, and then shifted; chroma is treated as a
    // vector around 128, rotated by hue and scaled by saturation.
    const double y = 126 + (in.y - 126) * settings.contrast + settings.brightness;
    const double u = in.u - 128.0;
    const double v = in.v - 128.0;
    const double c = std::cos(settings.hue) * settings.saturation;
    const double s = std::sin(settings.hue) * settings.saturation;
    auto clamp = [](double value, double high) {
        // Results are clamped to video range: 16..235 for luma and 16..240 for chroma.
        return static_cast<std::uint8_t>(std::clamp(std::lround(value), 16L, std::lround(high)));
    };
    return {clamp(y, 235), clamp(128 + u * c - v * s, 240), clamp(128 + u * s + v * c, 240)};
}

// YUYV keeps two lumas and one shared U and V per pixel pair, and both pixels here get the same
// luma.
void put(std::uint8_t* pair, Yuv colour) {
    pair[0] = colour.y;
    pair[1] = colour.u;
    pair[2] = colour.y;
    pair[3] = colour.v;
}

// The colour of the pixel pair starting at even column x of row y.
Yuv sceneAt(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    // The top two fifths of the rows are split into three patches by thirds of the width.
    if (y < height * 2 / 5) {
        const Yuv patches[] = {kRed, kGreen, kBlue};
        return patches[std::min<std::uint32_t>(x * 3 / width, 2)];
    }
    if (y < height * 7 / 10) {
        // min caps the step at 4, so the levels run 0, 0.25, 0.5, 0.75 and 1 across five equal
        // bands.
        const std::uint8_t level = grey(std::min<std::uint32_t>(x * 5 / width, 4) / 4.0);
        return {level, 128, 128};
    }
    // The last pair starts at column width - 2, so the ramp reaches exactly white there.
    return {grey(static_cast<double>(x) / (width - 2)), 128, 128};
}

} // namespace

PictureSettings pictureSettings(const Controls& controls) {
    PictureSettings settings;
    settings.brightness = offset(controls, V4L2_CID_BRIGHTNESS) * 219;
    settings.contrast = std::max(0.0, 1 + 2 * offset(controls, V4L2_CID_CONTRAST));
    settings.saturation = std::max(0.0, 1 + 2 * offset(controls, V4L2_CID_SATURATION));
    settings.hue = offset(controls, V4L2_CID_HUE) * std::numbers::pi;
    return settings;
}

Picture::Picture(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height), scene_(std::size_t{width} * height * 2) {
    std::uint8_t* out = scene_.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; x += 2, out += 4) {
            put(out, sceneAt(x, y, width, height));
        }
    }
}

void Picture::render(std::uint8_t* out, const PictureSettings& settings, std::uint64_t frame) {
    // adjustedFor_ starts empty, so the first call always builds adjusted_; later calls rebuild it
    // only when some setting changes.
    if (adjustedFor_ != settings) {
        adjusted_ = scene_;
        // The scene has few colours: each distinct pair is worked out once.
        std::uint32_t lastIn = 0xFFFFFFFF;
        std::uint8_t lastOut[4] = {};
        for (std::size_t at = 0; at < adjusted_.size(); at += 4) {
            std::uint32_t key;
            // A pair's four bytes are compared as one integer, so runs of equal pairs, which fill
            // most of each row, reuse the last adjusted result.
            std::memcpy(&key, &adjusted_[at], 4);
            if (key != lastIn) {
                lastIn = key;
                put(lastOut,
                    adjust({adjusted_[at], adjusted_[at + 1], adjusted_[at + 3]}, settings));
            }
            std::memcpy(&adjusted_[at], lastOut, 4);
        }
        adjustedFor_ = settings;
    }
    // The caller's buffer must hold width * height * 2 bytes.
    std::memcpy(out, adjusted_.data(), adjusted_.size());

    // For 480 rows, side is 48 and margin is 12, and each frame moves the square 12 columns, so
    // position 7 starts at column 12 + 84 = 96; the rounding keeps every x even.
    const std::uint32_t side = std::max<std::uint32_t>(8, height_ / 10) & ~1u;
    const std::uint32_t margin = side / 4 & ~1u;
    const std::uint32_t left = margin + (frame % kSquarePositions) * (side / 4 & ~1u);
    // The square is adjusted like the scene, so the controls change it too.
    const Yuv colour = adjust(kWhite, settings);
    for (std::uint32_t y = margin; y < margin + side && y < height_; ++y) {
        // x + 1 < width_ keeps both pixels of a pair inside the row, and y < height_ guards small
        // frames.
        for (std::uint32_t x = left; x < left + side && x + 1 < width_; x += 2) {
            put(out + (std::size_t{y} * width_ + x) * 2, colour);
        }
    }
}

} // namespace v4l2double
