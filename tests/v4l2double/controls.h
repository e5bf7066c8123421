// The camera's controls as the driver sees them through the control ioctls: enumeration with
// the class headings, current values, the rounding and range rules of a write, and the
// inactive state that follows the automatic controls.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profile.h"

namespace v4l2double {

struct ControlQuery {
    std::uint32_t id = 0;
    std::uint32_t type = 0; // V4L2_CTRL_TYPE_*
    std::string name;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t step = 0;
    std::int64_t defaultValue = 0;
    std::uint32_t flags = 0; // V4L2_CTRL_FLAG_*
};

class Controls {
  public:
    explicit Controls(const std::vector<ControlSpec>& specs);

    // `id` may carry V4L2_CTRL_FLAG_NEXT_CTRL / NEXT_COMPOUND, as in QUERYCTRL.
    std::optional<ControlQuery> query(std::uint32_t id) const;
    std::optional<std::string> menuLabel(std::uint32_t id, std::int64_t index) const;

    const ControlSpec* spec(std::uint32_t id) const;
    std::optional<std::int64_t> value(std::uint32_t id) const;
    bool inactive(std::uint32_t id) const;

    // The value a write would leave (rounded to the step and clamped, as the kernel does for
    // integers), or the errno that refuses it: EINVAL for an unknown id or an unlisted menu
    // entry, ERANGE for a menu index outside the range.
    int adjust(std::uint32_t id, std::int64_t& value) const;
    // EACCES when `id` is inactive, or the batch sets its master to automatic; a batch that
    // sets the master to manual may write it.
    int writable(std::uint32_t id,
                 const std::vector<std::pair<std::uint32_t, std::int64_t>>& batch) const;
    void store(std::uint32_t id, std::int64_t value);

  private:
    std::vector<ControlSpec> specs_;
    std::map<std::uint32_t, std::int64_t> values_;
    std::vector<std::uint32_t> enumeration_; // control and class ids, ascending
};

} // namespace v4l2double
