#include "v4l2/register_mapping.h"

#include <algorithm>
#include <cmath>

#include <linux/videodev2.h>

#include "glimmercam/protocol.h"

namespace glimmercam::v4l2 {
namespace {

// The colour temperatures of a room's lamps and of daylight.
constexpr std::int64_t kIndoorKelvin = 3200;
constexpr std::int64_t kOutdoorKelvin = 5600;
// 1/100 s in the exposure control's units of 100 microseconds.
constexpr std::int64_t kExposure100 = 100;

// The automatic exposure menu: manual, and aperture priority (automatic exposure time at a
// fixed iris, which is what a webcam's "auto" is); plain auto where a camera has only that.
constexpr std::int64_t kExposureManual = V4L2_EXPOSURE_MANUAL;
constexpr std::int64_t kExposureAperture = V4L2_EXPOSURE_APERTURE_PRIORITY;
constexpr std::int64_t kExposureAuto = V4L2_EXPOSURE_AUTO;

} // namespace

const std::array<PictureMapping, 5> kPictureMappings = {{
    {kRegBrightness, V4L2_CID_BRIGHTNESS, 32},
    {kRegContrast, V4L2_CID_CONTRAST, 32},
    {kRegHue, V4L2_CID_HUE, 32},
    {kRegColor, V4L2_CID_SATURATION, 32},
    {kRegSharpness, V4L2_CID_SHARPNESS, 24},
}};

Coverage coverageOf(const Control* control) {
    if (control == nullptr || control->minimum == control->maximum) {
        return Coverage::Software;
    }
    if (control->defaultValue <= control->minimum) {
        return Coverage::LowerInSoftware;
    }
    if (control->defaultValue >= control->maximum) {
        return Coverage::UpperInSoftware;
    }
    return Coverage::Camera;
}

std::int64_t toControl(const Control& c, std::uint8_t reg, std::uint8_t factory) {
    const double r = std::min(reg, kProgramMaximum);
    const double def = std::clamp(c.defaultValue, c.minimum, c.maximum);
    double value = def;
    if (r < factory) {
        value = c.minimum + (def - c.minimum) * r / factory;
    } else if (r > factory) {
        value = def + (c.maximum - def) * (r - factory) / (kProgramMaximum - factory);
    }
    return c.fit(std::llround(value));
}

std::uint8_t toRegister(const Control& c, std::int64_t value, std::uint8_t factory) {
    // Several registers land on one value of a coarse control: the one nearest the exact
    // inverse of the mapping stands for them (the factory value for the default, 63 for a
    // value at or beyond the maximum). A search over 64 values keeps it exact where an
    // inverse formula would round differently from toControl.
    const double def = std::clamp(c.defaultValue, c.minimum, c.maximum);
    const double v = std::clamp<double>(value, c.minimum, c.maximum);
    double exact = factory;
    if (v < def && def > c.minimum) {
        exact = factory * (v - c.minimum) / (def - c.minimum);
    } else if (v > def && c.maximum > def) {
        exact = factory + (kProgramMaximum - factory) * (v - def) / (c.maximum - def);
    }
    std::uint8_t best = factory;
    std::int64_t bestDistance = std::llabs(toControl(c, factory, factory) - value);
    for (int r = 0; r <= kProgramMaximum; ++r) {
        const std::int64_t d =
            std::llabs(toControl(c, static_cast<std::uint8_t>(r), factory) - value);
        if (d < bestDistance ||
            (d == bestDistance && std::abs(r - exact) < std::abs(best - exact))) {
            best = static_cast<std::uint8_t>(r);
            bestDistance = d;
        }
    }
    return best;
}

std::uint8_t softwareValue(Coverage coverage, std::uint8_t reg, std::uint8_t factory) {
    switch (coverage) {
    case Coverage::Camera:
        return factory;
    case Coverage::LowerInSoftware:
        return std::min(reg, factory);
    case Coverage::UpperInSoftware:
        return std::max(reg, factory);
    case Coverage::Software:
    default:
        return reg;
    }
}

ModePlan whiteBalancePlan(const ControlTable& table, std::uint8_t mode) {
    ModePlan plan;
    const Control* automatic = table.find(V4L2_CID_AUTO_WHITE_BALANCE);
    const Control* temperature = table.find(V4L2_CID_WHITE_BALANCE_TEMPERATURE);
    if (automatic == nullptr) {
        plan.software = true;
        return plan;
    }
    switch (mode & 3) {
    case 0:
        plan.automatic.push_back({automatic->id, 1});
        break;
    case 1:
    case 2:
        plan.automatic.push_back({automatic->id, 0});
        if (temperature != nullptr) {
            plan.manual.push_back(
                {temperature->id, (mode & 3) == 1 ? kIndoorKelvin : kOutdoorKelvin});
        } else {
            plan.software = true;
        }
        break;
    default: // hold: the temperature in force is kept
        plan.automatic.push_back({automatic->id, 0});
        break;
    }
    return plan;
}

ModePlan exposurePlan(const ControlTable& table, std::uint8_t mode) {
    ModePlan plan;
    const Control* automatic = table.find(V4L2_CID_EXPOSURE_AUTO);
    const Control* time = table.find(V4L2_CID_EXPOSURE_ABSOLUTE);
    if (automatic == nullptr) {
        plan.software = true;
        return plan;
    }
    switch (mode & 3) {
    case 0:
        if (automatic->hasEntry(kExposureAperture)) {
            plan.automatic.push_back({automatic->id, kExposureAperture});
        } else if (automatic->hasEntry(kExposureAuto)) {
            plan.automatic.push_back({automatic->id, kExposureAuto});
        } else {
            plan.software = true;
        }
        break;
    case 1:
        if (!automatic->hasEntry(kExposureManual) || time == nullptr) {
            plan.software = true;
            break;
        }
        plan.automatic.push_back({automatic->id, kExposureManual});
        plan.manual.push_back({time->id, kExposure100});
        break;
    default: // manual and hold: the exposure in force is kept
        if (automatic->hasEntry(kExposureManual)) {
            plan.automatic.push_back({automatic->id, kExposureManual});
        } else {
            plan.software = true;
        }
        break;
    }
    return plan;
}

} // namespace glimmercam::v4l2
