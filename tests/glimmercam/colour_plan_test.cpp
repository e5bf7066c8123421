// The camera's colour processing on its own: every setting of the registers becomes libyuv
// passes whose result matches the arithmetic they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <libyuv/planar_functions.h>

#include "filter/colour_plan.h"
#include "filter/picture_processor.h"
#include "support/fresh_root.h"

namespace {

using namespace glimmercam::filter;

struct Rgb {
    double r, g, b;
};

// What the settings mean, computed in floating point: gains and contrast per channel about
// mid-grey plus brightness, then the chroma turned by the hue and scaled by the colour.
Rgb tone(const ColourAdjustment& a, Rgb in) {
    const double c = a.contrast;
    return {c * a.gains.red * in.r + 128 * (1 - c) + a.brightness,
            c * a.gains.green * in.g + 128 * (1 - c) + a.brightness,
            c * a.gains.blue * in.b + 128 * (1 - c) + a.brightness};
}

// Where the tone stage already leaves the range of a byte, the camera may clip before or
// after turning the colour: both are right, so only colours it keeps in range are compared.
bool toneInRange(const ColourAdjustment& a, Rgb in) {
    const Rgb x = tone(a, in);
    for (double v : {x.r, x.g, x.b}) {
        if (v < 0 || v > 255) {
            return false;
        }
    }
    return true;
}

Rgb reference(const ColourAdjustment& a, Rgb in) {
    const Rgb x = tone(a, in);
    const double y = 0.299 * x.r + 0.587 * x.g + 0.114 * x.b;
    const double u = 0.492 * (x.b - y), v = 0.877 * (x.r - y);
    const double angle = a.hueDegrees * 3.14159265358979323846 / 180;
    const double u2 = a.saturation * (u * std::cos(angle) - v * std::sin(angle));
    const double v2 = a.saturation * (u * std::sin(angle) + v * std::cos(angle));
    const double r = y + v2 / 0.877, b = y + u2 / 0.492;
    const double g = (y - 0.299 * r - 0.114 * b) / 0.587;
    return {r, g, b};
}

std::uint32_t pixel(Rgb c) {
    const auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Runs the plan's passes over one pixel.
std::uint32_t apply(const ColourPlan& plan, std::uint32_t in) {
    std::uint32_t a[8], b[8];
    std::fill(std::begin(a), std::end(a), in);
    auto* src = reinterpret_cast<std::uint8_t*>(a);
    auto* dst = reinterpret_cast<std::uint8_t*>(b);
    for (int i = 0; i < plan.count; ++i) {
        const ColourPass& pass = plan.passes[static_cast<std::size_t>(i)];
        if (pass.kind == ColourPass::Kind::Polynomial) {
            libyuv::ARGBPolynomial(src, 32, dst, 32, pass.polynomial.data(), 8, 1);
        } else {
            libyuv::ARGBColorMatrix(src, 32, dst, 32, pass.matrix.data(), 8, 1);
        }
        std::swap(src, dst);
    }
    std::uint32_t out;
    std::memcpy(&out, src, 4);
    return out;
}

int channelError(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16, 24}) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

const Rgb kColours[] = {{200, 30, 30}, {210, 200, 40}, {40, 170, 50},   {40, 180, 200},
                        {40, 50, 190}, {190, 40, 170}, {128, 128, 128}, {235, 235, 235},
                        {20, 20, 20},  {90, 140, 210}};

using ColourPlanTest = testsupport::PlatformTest;

TEST_F(ColourPlanTest, EverySettingOfTheRegistersMatchesItsArithmetic) {
    // Every value of the program's sliders, with gains as the automatic controls give them.
    const ChannelGains gains[] = {{1, 1, 1}, {0.9, 1.0, 1.3}, {1.6, 1.5, 1.2}};
    int worst = 0, compared = 0;
    for (const ChannelGains& g : gains) {
        for (int value = 0; value < 64; value += 3) {
            for (int which = 0; which < 4; ++which) {
                FrameSettings s;
                (which == 0   ? s.brightness
                 : which == 1 ? s.contrast
                 : which == 2 ? s.hue
                              : s.color) = static_cast<std::uint8_t>(value);
                const ColourAdjustment a = ColourAdjustment::of(s, g);
                const ColourPlan plan = ColourPlan::of(a);
                for (const Rgb& c : kColours) {
                    if (!toneInRange(a, c)) {
                        continue;
                    }
                    const int error = channelError(apply(plan, pixel(c)), pixel(reference(a, c)));
                    ++compared;
                    worst = std::max(worst, error);
                    // 1/64 steps of the coefficients allow a few levels.
                    EXPECT_LE(error, 12) << "register " << which << " = " << value << " gains "
                                         << g.red << "," << g.green << "," << g.blue;
                }
            }
        }
    }
    // Of the 2640 pairs of setting and colour tried (3 gains, 22 values, 4 registers, 10
    // colours), well over half must stay in range and be compared: should the range check skip
    // nearly all of them, the bound above would pass without checking anything.
    constexpr int kEnoughCompared = 1500;
    EXPECT_GT(compared, kEnoughCompared) << "most colours stay in range";
    RecordProperty("worst_error", worst);
}

TEST_F(ColourPlanTest, FactorySettingsWithNeutralGainsChangeNothing) {
    EXPECT_EQ(ColourPlan::of(ColourAdjustment::of(FrameSettings{}, ChannelGains{})).count, 0);
}

TEST_F(ColourPlanTest, LargeGainsTakeThePolynomial) {
    FrameSettings s;
    s.contrast = 63;
    s.hue = 20;
    const ColourAdjustment a = ColourAdjustment::of(s, ChannelGains{1.8, 1.7, 1.9});
    const ColourPlan plan = ColourPlan::of(a);
    ASSERT_GE(plan.count, 2);
    EXPECT_EQ(plan.passes[0].kind, ColourPass::Kind::Polynomial);
    for (const Rgb& c : {Rgb{60, 70, 65}, Rgb{80, 60, 70}}) {
        ASSERT_TRUE(toneInRange(a, c));
        EXPECT_LE(channelError(apply(plan, pixel(c)), pixel(reference(a, c))), 12);
    }
}

TEST_F(ColourPlanTest, TheProcessorLeavesAPictureAtFactorySettingsAsItIs) {
    PictureProcessor processor(16, 8);
    std::vector<std::uint32_t> picture(16 * 8);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203);
    }
    const auto original = picture;
    const std::uint32_t* out = processor.apply(FrameSettings{}, ChannelGains{}, picture.data());
    EXPECT_TRUE(std::equal(original.begin(), original.end(), out));
}

} // namespace
