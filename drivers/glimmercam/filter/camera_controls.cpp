#include "filter/camera_controls.h"

#include <algorithm>

namespace glimmercam::filter {
namespace {

constexpr double kTargetLuma = 118;
constexpr double kSettle = 0.3; // share of the way an automatic control moves in one frame
// A daylight setting under this lamp leaves it warm; the indoor setting is made for it.
constexpr ChannelGains kIndoor = {0.87, 1.0, 1.33};
constexpr ChannelGains kOutdoor = {1.0, 1.0, 1.0};
// A 1/100 s exposure: a little darker, and it spans whole mains cycles (no flicker).
constexpr double kFixedExposure = 0.9;

double luma(double r, double g, double b) {
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

double approach(double current, double target) {
    return current + (target - current) * kSettle;
}

} // namespace

ChannelGains CameraControls::update(const FrameSettings& settings, const SceneLight& light,
                                    const SceneStats& stats) {
    std::lock_guard lock(mutex_);
    // What reaches the sensor.
    const double red = stats.red * light.red * light.level;
    const double green = stats.green * light.green * light.level;
    const double blue = stats.blue * light.blue * light.level;

    double flicker = 1 + light.flicker;
    double exposure = exposure_;
    switch (settings.exposure) {
    case Exposure::Auto: {
        const double seen = std::max(luma(red, green, blue), 1.0);
        exposure_ = std::clamp(approach(exposure_, kTargetLuma / seen), 0.4, 2.5);
        exposure = exposure_;
        break;
    }
    case Exposure::Fixed100:
        exposure = kFixedExposure;
        flicker = 1;
        break;
    case Exposure::Manual:
        // Shutter 0 is the longest exposure; each step shortens it. AGC adds gain.
        exposure = (1.0 / (1 + 0.35 * settings.shutter)) * (0.8 + 0.4 * settings.agc);
        break;
    case Exposure::Hold:
        break;
    }

    ChannelGains balance = balance_;
    switch (settings.whiteBalance) {
    case WhiteBalance::Auto: {
        // Grey world: the scene's mean colour is taken for grey.
        const double g = std::max(green, 1.0);
        balance_.red = std::clamp(approach(balance_.red, g / std::max(red, 1.0)), 0.5, 2.0);
        balance_.blue = std::clamp(approach(balance_.blue, g / std::max(blue, 1.0)), 0.5, 2.0);
        balance = balance_;
        break;
    }
    case WhiteBalance::Indoor:
        balance = kIndoor;
        break;
    case WhiteBalance::Outdoor:
        balance = kOutdoor;
        break;
    case WhiteBalance::Hold:
        break;
    }

    const double common = light.level * flicker * exposure;
    return {common * light.red * balance.red, common * light.green * balance.green,
            common * light.blue * balance.blue};
}

} // namespace glimmercam::filter
