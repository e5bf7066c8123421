/*
 * Maps standard control ids to what the kernel would report for them, and keeps no state of its
 * own. kernelControlName returns a fixed name for the ids it lists and otherwise turns the
 * profile's fallback into words. classControlId and classControlName work from an id's class bits
 * to give the heading pseudo-control. masterOf pairs a manual control with the automatic control
 * that governs it, together with the master value that means manual.
 */
#include "control_catalogue.h"

#include <cctype>
#include <linux/videodev2.h>

namespace v4l2double {

std::string kernelControlName(std::uint32_t id, const std::string& fallback) {
    switch (id) {
    case V4L2_CID_BRIGHTNESS:
        return "Brightness";
    case V4L2_CID_CONTRAST:
        return "Contrast";
    case V4L2_CID_SATURATION:
        return "Saturation";
    case V4L2_CID_HUE:
        return "Hue";
    case V4L2_CID_AUTO_WHITE_BALANCE:
        return "White Balance, Automatic";
    case V4L2_CID_RED_BALANCE:
        return "Red Balance";
    case V4L2_CID_BLUE_BALANCE:
        return "Blue Balance";
    case V4L2_CID_GAMMA:
        return "Gamma";
    case V4L2_CID_GAIN:
        return "Gain";
    case V4L2_CID_HFLIP:
        return "Horizontal Flip";
    case V4L2_CID_VFLIP:
        return "Vertical Flip";
    case V4L2_CID_POWER_LINE_FREQUENCY:
        return "Power Line Frequency";
    case V4L2_CID_HUE_AUTO:
        return "Hue, Automatic";
    case V4L2_CID_WHITE_BALANCE_TEMPERATURE:
        return "White Balance Temperature";
    case V4L2_CID_SHARPNESS:
        return "Sharpness";
    case V4L2_CID_BACKLIGHT_COMPENSATION:
        return "Backlight Compensation";
    case V4L2_CID_EXPOSURE_AUTO:
        return "Auto Exposure";
    case V4L2_CID_EXPOSURE_ABSOLUTE:
        return "Exposure Time, Absolute";
    case V4L2_CID_EXPOSURE_AUTO_PRIORITY:
        return "Exposure, Dynamic Framerate";
    case V4L2_CID_FOCUS_ABSOLUTE:
        return "Focus, Absolute";
    case V4L2_CID_FOCUS_AUTO:
        return "Focus, Automatic Continuous";
    case V4L2_CID_ZOOM_ABSOLUTE:
        return "Zoom, Absolute";
    default:
        break;
    }
    // For an unlisted id the fallback is made into words: "focus_relative" becomes "Focus
    // relative", with underscores turned into spaces and only the first letter upper-cased.
    std::string name = fallback;
    for (char& c : name) {
        if (c == '_') {
            c = ' ';
        }
    }
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    // The name is cut to 31 characters so that, with its terminator, it fits the 32-byte name
    // field of the query records.
    return name.substr(0, 31);
}

std::uint32_t classControlId(std::uint32_t id) {
    // Only the class bits of the id are kept and the low bit is set, so every control of one class
    // maps to the same heading id; this is what lets the enumeration remove duplicate headings.
    return static_cast<std::uint32_t>(V4L2_CTRL_ID2CLASS(id)) | 1;
}

std::string classControlName(std::uint32_t classId) {
    // This takes either a heading id or any control id, since only the class bits are compared.
    // Classes other than user and camera get a generic heading.
    switch (V4L2_CTRL_ID2CLASS(classId)) {
    case V4L2_CTRL_CLASS_USER:
        return "User Controls";
    case V4L2_CTRL_CLASS_CAMERA:
        return "Camera Controls";
    default:
        return "Controls";
    }
}

std::optional<Master> masterOf(std::uint32_t id) {
    // Red balance, blue balance and temperature all follow automatic white balance, where 0 means
    // manual. Exposure time is in force only while auto exposure holds the manual menu value.
    switch (id) {
    case V4L2_CID_WHITE_BALANCE_TEMPERATURE:
    case V4L2_CID_RED_BALANCE:
    case V4L2_CID_BLUE_BALANCE:
        return Master{V4L2_CID_AUTO_WHITE_BALANCE, 0};
    case V4L2_CID_EXPOSURE_ABSOLUTE:
        return Master{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL};
    case V4L2_CID_FOCUS_ABSOLUTE:
        return Master{V4L2_CID_FOCUS_AUTO, 0};
    case V4L2_CID_HUE:
        return Master{V4L2_CID_HUE_AUTO, 0};
    default:
        return std::nullopt;
    }
}

} // namespace v4l2double
