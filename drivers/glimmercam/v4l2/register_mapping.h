// How the camera's registers reach a V4L2 camera's controls, declared once, both ways. The
// program's range is 0 to 63: a register's factory value lands on the control's default, 0 on
// its minimum and 63 on its maximum, linear in between on each side. What the camera cannot
// do is done in software by the capture filter, so that every setting changes the picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "v4l2/control_table.h"

namespace glimmercam::v4l2 {

inline constexpr std::uint8_t kProgramMaximum = 63;

struct PictureMapping {
    std::uint8_t reg;
    std::uint32_t control;
    std::uint8_t factory; // the register's factory value, which lands on the default
};

// Registers 0 to 4, each to the control of the same meaning (the camera's "colour" is
// saturation).
extern const std::array<PictureMapping, 5> kPictureMappings;

// How much of a register's range the camera carries.
enum class Coverage {
    Camera,          // the whole range
    Software,        // none: the camera has no such control
    LowerInSoftware, // the default is the minimum: below the factory value is software's
    UpperInSoftware, // the default is the maximum: above the factory value is software's
};

Coverage coverageOf(const Control* control);
std::int64_t toControl(const Control& control, std::uint8_t reg, std::uint8_t factory);
// The register value whose mapping gives `value` (the nearest).
std::uint8_t toRegister(const Control& control, std::int64_t value, std::uint8_t factory);
// The value the capture filter applies for a register: neutral (the factory value) for what the
// camera does.
std::uint8_t softwareValue(Coverage coverage, std::uint8_t reg, std::uint8_t factory);

// Register 5's white balance and exposure as control writes, in order: an automatic switch
// first, so that the manual control it governs becomes active before it is written.
struct ModePlan {
    std::vector<ControlValue> automatic; // the automatic switch
    std::vector<ControlValue> manual;    // then the manual value, if any
    bool software = false;               // the camera cannot do this mode: the filter does
};

// White balance 0 auto, 1 indoor (3200 K), 2 outdoor (5600 K), 3 hold.
ModePlan whiteBalancePlan(const ControlTable& table, std::uint8_t mode);
// Exposure 0 auto (aperture priority), 1 a 1/100 s exposure, 2 manual, 3 hold.
ModePlan exposurePlan(const ControlTable& table, std::uint8_t mode);

// The software path's neutral modes: outdoor white balance has unit gains; hold keeps the
// exposure where a fresh filter starts it.
inline constexpr std::uint8_t kNeutralWhiteBalance = 2;
inline constexpr std::uint8_t kNeutralExposure = 3;

} // namespace glimmercam::v4l2
