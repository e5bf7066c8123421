#include "filter/colour_plan.h"

#include <algorithm>
#include <cmath>

namespace glimmercam::filter {
namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>; // [out][in], channels red, green, blue

constexpr double kPi = 3.14159265358979323846;
constexpr double kR = 0.299, kG = 0.587, kB = 0.114; // luma weights
constexpr double kU = 0.492, kV = 0.877;             // chroma scales

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                m[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return m;
}

// Rotates and scales the chroma and keeps the luma: grey stays grey.
Matrix3 chromaMatrix(double saturation, double hueDegrees) {
    const Matrix3 toYuv = {
        {{kR, kG, kB}, {-kU * kR, -kU * kG, kU * (1 - kB)}, {kV * (1 - kR), -kV * kG, -kV * kB}}};
    const double a = hueDegrees * kPi / 180;
    const double c = saturation * std::cos(a), s = saturation * std::sin(a);
    const Matrix3 turn = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    const Matrix3 toRgb = {{{1, 0, 1 / kV}, {1, -kB / (kG * kU), -kR / (kG * kV)}, {1, 1 / kU, 0}}};
    return multiply(toRgb, multiply(turn, toYuv));
}

bool isIdentity(const Matrix3& m) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (std::lround(m[i][j] * 64) != (i == j ? 64 : 0)) {
                return false;
            }
        }
    }
    return true;
}

// Quantises `m` times `scale` to libyuv's layout, alpha kept; false when a coefficient, or a
// pair of them, would overflow its 16-bit sums (each pair of inputs is summed before the pair
// sums are added).
bool quantise(const Matrix3& m, double offset, std::array<std::int8_t, 16>& out, double scale = 1) {
    const int offsetCoefficient = static_cast<int>(std::lround(offset * 64 / 255));
    // libyuv orders channels blue, green, red; ours are red, green, blue.
    constexpr int kChannel[3] = {2, 1, 0};
    for (int row = 0; row < 3; ++row) {
        int q[4];
        for (int col = 0; col < 3; ++col) {
            q[col] = static_cast<int>(std::lround(m[kChannel[row]][kChannel[col]] * scale * 64));
        }
        q[3] = offsetCoefficient;
        for (int v : q) {
            if (v < -128 || v > 127) {
                return false;
            }
        }
        if (std::abs(q[0]) + std::abs(q[1]) > 128 || std::abs(q[2]) + std::abs(q[3]) > 128) {
            return false;
        }
        for (int col = 0; col < 4; ++col) {
            out[static_cast<std::size_t>(row * 4 + col)] = static_cast<std::int8_t>(q[col]);
        }
    }
    out[12] = out[13] = out[14] = 0;
    out[15] = 64; // alpha stays
    return true;
}

} // namespace

ColourAdjustment ColourAdjustment::of(const FrameSettings& s, const ChannelGains& gains) {
    ColourAdjustment a;
    a.gains = gains;
    // The program's range is 0 to 63 with 32 in the middle; larger bytes go on as far as the
    // picture can follow.
    a.brightness = std::clamp((s.brightness - 32) * 3.0, -128.0, 128.0);
    a.contrast = std::clamp(s.contrast / 32.0, 0.0, 2.0);
    a.saturation = s.color <= 32 ? s.color / 32.0 : std::min(1.6, 1 + (s.color - 32) * 0.6 / 31);
    a.hueDegrees = (std::min<int>(s.hue, 64) - 32) * 5.625;
    return a;
}

ColourPlan ColourPlan::of(const ColourAdjustment& a) {
    ColourPlan plan;
    const auto add = [&plan](ColourPass::Kind kind) -> ColourPass& {
        ColourPass& pass = plan.passes[static_cast<std::size_t>(plan.count++)];
        pass.kind = kind;
        return pass;
    };
    const Matrix3 chroma = chromaMatrix(a.saturation, a.hueDegrees);
    const Matrix3 gains = {{{a.gains.red, 0, 0}, {0, a.gains.green, 0}, {0, 0, a.gains.blue}}};
    Matrix3 whole = multiply(chroma, gains);
    for (auto& row : whole) {
        for (auto& v : row) {
            v *= a.contrast;
        }
    }
    const double offset = 128 * (1 - a.contrast) + a.brightness;
    if (isIdentity(whole) && std::lround(offset * 64 / 255) == 0) {
        return plan;
    }
    std::array<std::int8_t, 16> matrix{};
    if (quantise(whole, offset, matrix)) {
        add(ColourPass::Kind::Matrix).matrix = matrix;
        return plan;
    }
    // Gains, contrast and brightness per channel, with no limit on the gain. The chroma matrix
    // keeps grey as it is, so the offset may come before it.
    ColourPass& tone = add(ColourPass::Kind::Polynomial);
    const double linear[3] = {a.contrast * a.gains.blue, a.contrast * a.gains.green,
                              a.contrast * a.gains.red};
    for (std::size_t c = 0; c < 3; ++c) {
        tone.polynomial[c] = static_cast<float>(offset);
        tone.polynomial[4 + c] = static_cast<float>(linear[c]);
    }
    tone.polynomial[7] = 1; // alpha stays
    if (isIdentity(chroma)) {
        return plan;
    }
    if (quantise(chroma, 0, matrix)) {
        add(ColourPass::Kind::Matrix).matrix = matrix;
        return plan;
    }
    // Half the chroma transform fits; what it loses above half of white clips anyway.
    quantise(chroma, 0, matrix, 0.5);
    add(ColourPass::Kind::Matrix).matrix = matrix;
    ColourPass& twice = add(ColourPass::Kind::Polynomial);
    twice.polynomial[4] = twice.polynomial[5] = twice.polynomial[6] = 2;
    twice.polynomial[7] = 1;
    return plan;
}

} // namespace glimmercam::filter
