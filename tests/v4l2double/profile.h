// A camera profile: what a V4L2 camera reports about itself (identity, controls, formats,
// still-image button), read from the text format described in profiles/README.md.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace v4l2double {

enum class ControlType { Integer, Boolean, Menu };

struct MenuEntry {
    std::int64_t index = 0;
    std::string label;
};

struct ControlSpec {
    std::string name;
    std::uint32_t id = 0;
    ControlType type = ControlType::Integer;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t step = 1;
    std::int64_t defaultValue = 0;
    bool slider = false;
    bool inactive = false;
    std::vector<MenuEntry> menu;
    // What the camera reports before anyone writes, when it is not the default (firmware may
    // even report a value outside the range).
    std::optional<std::int64_t> initialValue;
};

struct FrameSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> rates; // frames a second, in the order the camera lists them
};

struct FormatSpec {
    std::uint32_t fourcc = 0;
    std::vector<FrameSize> sizes;
};

enum class NodeKind { VideoCapture, Metadata };

struct Profile {
    std::string card;
    std::string driver;
    std::string bus;
    NodeKind kind = NodeKind::VideoCapture;
    bool refusesFormats = false;
    std::vector<ControlSpec> controls;
    std::vector<FormatSpec> formats;     // in the order each pixel format first appears
    std::optional<std::uint16_t> button; // evdev key code of a still-image button

    const ControlSpec* control(std::uint32_t id) const;
    const FormatSpec* format(std::uint32_t fourcc) const;
};

class ProfileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws ProfileError naming the line for anything it cannot take.
Profile parseProfile(std::string_view text);

} // namespace v4l2double
