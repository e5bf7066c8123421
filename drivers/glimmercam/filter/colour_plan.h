// The camera's colour settings as libyuv passes: gains, contrast and brightness per channel,
// then hue and colour (saturation) as a rotation and scaling of the chroma. Where the whole
// transform fits one 8-bit colour matrix it is one pass; otherwise a per-channel polynomial
// takes the gains (which may be large) and a matrix the chroma.
#pragma once

#include <array>
#include <cstdint>

#include "filter/camera_controls.h"
#include "filter/frame_settings.h"

namespace glimmercam::filter {

struct ColourAdjustment {
    ChannelGains gains;
    double contrast = 1;   // about mid-grey
    double brightness = 0; // levels added
    double saturation = 1;
    double hueDegrees = 0;

    static ColourAdjustment of(const FrameSettings& settings, const ChannelGains& gains);
};

// One libyuv pass over the picture.
struct ColourPass {
    enum class Kind { Matrix, Polynomial };
    Kind kind = Kind::Matrix;
    // libyuv's matrix: rows make blue, green, red, alpha from blue, green, red, alpha; 64 = 1.
    std::array<std::int8_t, 16> matrix{};
    // libyuv's polynomial: constants, then linear factors, for blue, green, red, alpha.
    std::array<float, 16> polynomial{};
};

// The passes that make an adjustment, at most three: one matrix when the whole transform fits
// it; else a polynomial for the gains, contrast and brightness, then the chroma as a matrix
// (at half scale, with a polynomial doubling it back, when its coefficients are too large
// for the matrix's 16-bit sums).
struct ColourPlan {
    std::array<ColourPass, 3> passes{};
    int count = 0;

    static ColourPlan of(const ColourAdjustment& adjustment);
};

} // namespace glimmercam::filter
