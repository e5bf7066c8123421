// What the kernel knows about standard control ids, independent of any camera: the names it
// reports, the control classes, and which automatic control holds a manual one inactive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace v4l2double {

// The name QUERYCTRL reports for the id; `fallback` (a profile's lower-case name) turned into
// words for ids the kernel does not name.
std::string kernelControlName(std::uint32_t id, const std::string& fallback);

// The pseudo-control that heads a control class in enumeration ("User Controls").
std::uint32_t classControlId(std::uint32_t id);
std::string classControlName(std::uint32_t classId);

// The automatic control that decides whether `id` is in force, and the master's value that
// leaves it in force (the manual setting).
struct Master {
    std::uint32_t id;
    std::int64_t manualValue;
};
std::optional<Master> masterOf(std::uint32_t id);

} // namespace v4l2double
