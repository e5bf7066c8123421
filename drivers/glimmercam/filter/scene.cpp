#include "filter/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "filter/glyphs.h"

namespace glimmercam::filter {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPanPixelsPerSecond = 24;

constexpr std::uint32_t rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// What a hue contributes to a colour, apart from saturation and value: worked out once for each
// column of the background rather than for each of its pixels.
struct Hue {
    int sector = 0;
    double ramp = 0; // the second-largest channel's share of the chroma
};

Hue hueOf(double degrees) {
    const double h = std::fmod(degrees, 360.0) / 60.0;
    return Hue{static_cast<int>(h), 1 - std::fabs(std::fmod(h, 2.0) - 1)};
}

std::uint32_t hsv(const Hue& hue, double saturation, double value) {
    const double c = value * saturation;
    const double x = c * hue.ramp;
    double r = 0, g = 0, b = 0;
    switch (hue.sector) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    const double m = value - c;
    const auto byte = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return rgb(byte(r + m), byte(g + m), byte(b + m));
}

constexpr std::uint32_t kPatchColours[SceneLayout::kPatches] = {
    rgb(200, 30, 30),  rgb(210, 200, 40), rgb(40, 170, 50),
    rgb(40, 180, 200), rgb(40, 50, 190),  rgb(190, 40, 170),
};
constexpr int kDialRadius = 36;
constexpr std::uint32_t kWhite = rgb(235, 235, 235);
constexpr std::uint32_t kBlack = rgb(20, 20, 20);

void fillRect(std::uint32_t* pixels, int width, int height, int x, int y, int w, int h,
              std::uint32_t colour) {
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width);
    const int y0 = std::max(y, 0), y1 = std::min(y + h, height);
    for (int py = y0; py < y1; ++py) {
        std::fill(pixels + py * width + x0, pixels + py * width + x1, colour);
    }
}

} // namespace

Scene::Scene(int width, int height)
    : width_(width), height_(height), background_(static_cast<std::size_t>(width) * 2 * height),
      detail_(static_cast<std::size_t>(SceneLayout::kDetailWidth) * SceneLayout::kDetailHeight) {
    // Built while the camera starts up, so the sines and hues are taken from tables: a band
    // depends only on x + y, a hue only on the column.
    const int span = width * 2;
    std::vector<Hue> hues(static_cast<std::size_t>(span));
    for (int x = 0; x < span; ++x) {
        hues[static_cast<std::size_t>(x)] = hueOf(360.0 * x / span);
    }
    std::vector<double> bands(static_cast<std::size_t>(span + height));
    for (int i = 0; i < span + height; ++i) {
        // Soft diagonal bands give the pan something to follow.
        bands[static_cast<std::size_t>(i)] = 0.04 * std::sin(i / 9.0);
    }
    for (int y = 0; y < height; ++y) {
        const double value = 0.92 - 0.35 * y / height;
        const double saturation = 0.45 + 0.15 * std::sin(y / 17.0);
        for (int x = 0; x < span; ++x) {
            background_[static_cast<std::size_t>(y) * span + x] =
                hsv(hues[static_cast<std::size_t>(x)], saturation,
                    value + bands[static_cast<std::size_t>(x + y)]);
        }
    }
    // Fine detail that blurring washes out and field mode halves: one-pixel vertical lines,
    // one-pixel horizontal lines, a one-pixel checkerboard.
    const int third = SceneLayout::kDetailHeight / 3;
    for (int y = 0; y < SceneLayout::kDetailHeight; ++y) {
        for (int x = 0; x < SceneLayout::kDetailWidth; ++x) {
            const bool on = y < third ? x % 2 == 0 : y < 2 * third ? y % 2 == 0 : (x + y) % 2 == 0;
            detail_[static_cast<std::size_t>(y) * SceneLayout::kDetailWidth + x] =
                on ? kWhite : kBlack;
        }
    }
    const int cx = width_ - 52, cy = height_ / 2 + 30;
    for (int degree = 0; degree < 360; degree += 3) {
        const double a = degree * kPi / 180;
        dial_.emplace_back(cx + static_cast<int>(std::lround(kDialRadius * std::cos(a))),
                           cy + static_cast<int>(std::lround(kDialRadius * std::sin(a))));
    }
}

SceneLight Scene::lightAt(std::int64_t time, std::uint64_t frame) {
    const double seconds = static_cast<double>(time) / 1e7;
    SceneLight light;
    light.level = 0.80 + 0.20 * std::sin(2 * kPi * seconds / 11.0);
    // A warm lamp whose warmth drifts.
    const double warmth = 0.75 + 0.25 * std::sin(2 * kPi * seconds / 17.0);
    light.red = 1 + 0.15 * warmth;
    light.green = 1;
    light.blue = 1 - 0.25 * warmth;
    // 100 Hz flicker seen at 30 frames a second repeats every third frame.
    light.flicker = 0.04 * std::sin(2 * kPi * static_cast<double>(frame % 3) / 3.0);
    return light;
}

void Scene::drawBackground(double seconds, std::uint32_t* pixels) const {
    const int span = width_ * 2;
    const int offset = static_cast<int>(std::fmod(seconds * kPanPixelsPerSecond, span));
    const int first = std::min(width_, span - offset);
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* row = background_.data() + static_cast<std::size_t>(y) * span;
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * width_;
        std::memcpy(out, row + offset, static_cast<std::size_t>(first) * 4);
        std::memcpy(out + first, row, static_cast<std::size_t>(width_ - first) * 4);
    }
}

void Scene::drawChart(std::uint32_t* pixels) const {
    for (int i = 0; i < SceneLayout::kPatches; ++i) {
        fillRect(pixels, width_, height_, SceneLayout::kChartX + i * SceneLayout::kPatchStep,
                 SceneLayout::kChartY, SceneLayout::kPatch, SceneLayout::kPatch, kPatchColours[i]);
    }
    // A grey ramp under the patches, black to white.
    const int rampY = SceneLayout::kChartY + SceneLayout::kPatchStep + 2;
    for (int step = 0; step < 8; ++step) {
        const int level = 16 + step * 32;
        fillRect(pixels, width_, height_, SceneLayout::kChartX + step * 15, rampY, 15, 10,
                 rgb(level, level, level));
    }
}

void Scene::drawDetail(std::uint32_t* pixels) const {
    fillRect(pixels, width_, height_, SceneLayout::kDetailX - 2, SceneLayout::kDetailY - 2,
             SceneLayout::kDetailWidth + 4, SceneLayout::kDetailHeight + 4, rgb(128, 128, 128));
    for (int y = 0; y < SceneLayout::kDetailHeight && SceneLayout::kDetailY + y < height_; ++y) {
        std::memcpy(pixels + static_cast<std::size_t>(SceneLayout::kDetailY + y) * width_ +
                        SceneLayout::kDetailX,
                    detail_.data() + static_cast<std::size_t>(y) * SceneLayout::kDetailWidth,
                    SceneLayout::kDetailWidth * 4);
    }
}

void Scene::drawBall(double seconds, std::uint32_t* pixels) const {
    const double cx = width_ * 0.56 + width_ * 0.28 * std::sin(2 * kPi * seconds / 5.3);
    // Kept between the chart and the detail target, which stay clear.
    const double cy = height_ * 0.4 + height_ * 0.19 * std::sin(2 * kPi * seconds / 3.9 + 0.7);
    constexpr double kRadius = 18;
    const int y0 = std::max(0, static_cast<int>(cy - kRadius));
    const int y1 = std::min(height_ - 1, static_cast<int>(cy + kRadius));
    const int x0 = std::max(0, static_cast<int>(cx - kRadius));
    const int x1 = std::min(width_ - 1, static_cast<int>(cx + kRadius));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double d2 = dx * dx + dy * dy;
            if (d2 > kRadius * kRadius) {
                continue;
            }
            // A highlight up left, a dark rim.
            const double hx = dx + 6, hy = dy + 6;
            std::uint32_t colour = rgb(250, 150, 40);
            if (d2 > (kRadius - 2) * (kRadius - 2)) {
                colour = rgb(120, 60, 10);
            } else if (hx * hx + hy * hy < 25) {
                colour = rgb(255, 235, 200);
            }
            pixels[static_cast<std::size_t>(y) * width_ + x] = colour;
        }
    }
}

void Scene::drawHand(double seconds, std::uint32_t* pixels) const {
    const auto dot = [&](int x, int y, std::uint32_t colour) {
        fillRect(pixels, width_, height_, x - 1, y - 1, 3, 3, colour);
    };
    for (const auto& [x, y] : dial_) {
        dot(x, y, kWhite);
    }
    const int cx = width_ - 52, cy = height_ / 2 + 30;
    // One turn in four seconds.
    const double angle = 2 * kPi * seconds / 4.0 - kPi / 2;
    const double cosine = std::cos(angle), sine = std::sin(angle);
    for (int r = 0; r < kDialRadius - 4; ++r) {
        dot(cx + static_cast<int>(std::lround(r * cosine)),
            cy + static_cast<int>(std::lround(r * sine)), rgb(230, 30, 60));
    }
}

void Scene::drawCounter(std::int64_t time, std::uint64_t frame, std::uint32_t* pixels) const {
    const int boxX = width_ - SceneLayout::kTextBoxWidth - 4;
    const int boxY = height_ - SceneLayout::kTextBoxHeight - 4;
    fillRect(pixels, width_, height_, boxX, boxY, SceneLayout::kTextBoxWidth,
             SceneLayout::kTextBoxHeight, rgb(16, 16, 16));
    const std::int64_t centis = time / 100000;
    char text[32];
    std::snprintf(text, sizeof text, "#%06llu %02lld:%02lld.%02lld",
                  static_cast<unsigned long long>(frame % 1000000),
                  static_cast<long long>(centis / 6000 % 100),
                  static_cast<long long>(centis / 100 % 60), static_cast<long long>(centis % 100));
    drawText(pixels, width_, height_, boxX + 4, boxY + 4, SceneLayout::kTextScale, text,
             rgb(240, 240, 240));
}

SceneStats Scene::measure(const std::uint32_t* pixels) const {
    // Every eighth pixel of every eighth row is plenty for a mean.
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 4; y < height_; y += 8) {
        for (int x = 4; x < width_; x += 8) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width_ + x];
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++count;
        }
    }
    return count == 0 ? SceneStats{} : SceneStats{r / count, g / count, b / count};
}

SceneStats Scene::render(std::int64_t sceneTime, std::int64_t time, std::uint64_t frame,
                         std::uint32_t* pixels) const {
    const double seconds = static_cast<double>(sceneTime) / 1e7;
    drawBackground(seconds, pixels);
    drawChart(pixels);
    drawDetail(pixels);
    drawBall(seconds, pixels);
    drawHand(seconds, pixels);
    drawCounter(time, frame, pixels);
    return measure(pixels);
}

} // namespace glimmercam::filter
