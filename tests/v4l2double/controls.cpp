/*
 * Holds a camera's control specs and current values, and answers the questions the control
 * requests ask. The constructor seeds each value from the spec's initial value or its default. It
 * also builds a sorted, duplicate-free list of control ids and class heading ids, which query
 * walks for NEXT_CTRL enumeration. adjust rounds or refuses a value and writable decides whether
 * an id may be written given a batch; only store changes the values. inactive links a manual
 * control to its master's stored value through masterOf.
 */
#include "controls.h"

#include <algorithm>
#include <cerrno>
#include <linux/videodev2.h>

#include "control_catalogue.h"

namespace v4l2double {

Controls::Controls(const std::vector<ControlSpec>& specs) : specs_(specs) {
    for (const ControlSpec& spec : specs_) {
        // initialValue lets a profile start a control at a value other than its default, even one
        // outside its range; the test that follows shows brightness reading above its maximum
        // until it is written.
        values_[spec.id] = spec.initialValue.value_or(spec.defaultValue);
        enumeration_.push_back(spec.id);
        // Each control adds its class heading. After sorting and unique, one heading per class
        // remains, and it sorts ahead of its class's controls because the heading id is the class
        // with only the low bit set.
        enumeration_.push_back(classControlId(spec.id));
    }
    std::sort(enumeration_.begin(), enumeration_.end());
    enumeration_.erase(std::unique(enumeration_.begin(), enumeration_.end()), enumeration_.end());
}

const ControlSpec* Controls::spec(std::uint32_t id) const {
    for (const ControlSpec& spec : specs_) {
        if (spec.id == id) {
            return &spec;
        }
    }
    return nullptr;
}

std::optional<ControlQuery> Controls::query(std::uint32_t request) const {
    // Both enumeration flags are stripped; what remains is either the id to find or the id to
    // search after.
    const std::uint32_t id = request & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
    std::uint32_t found = id;
    if (request & V4L2_CTRL_FLAG_NEXT_CTRL) {
        // Every control here is a plain one: asking for compound controls alone finds none.
        const auto next = std::upper_bound(enumeration_.begin(), enumeration_.end(), id);
        if (next == enumeration_.end()) {
            return std::nullopt;
        }
        found = *next;
    } else if (request & V4L2_CTRL_FLAG_NEXT_COMPOUND) {
        return std::nullopt;
    }
    // A plain id must be in the list, and the list also admits class heading ids.
    if (!std::binary_search(enumeration_.begin(), enumeration_.end(), found)) {
        return std::nullopt;
    }
    ControlQuery query;
    query.id = found;
    const ControlSpec* control = spec(found);
    // An id in the list without a spec is a class heading. It is reported both read-only and
    // write-only, with no range.
    if (control == nullptr) {
        query.type = V4L2_CTRL_TYPE_CTRL_CLASS;
        query.name = classControlName(found);
        query.flags = V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_WRITE_ONLY;
        return query;
    }
    switch (control->type) {
    case ControlType::Integer:
        query.type = V4L2_CTRL_TYPE_INTEGER;
        break;
    case ControlType::Boolean:
        query.type = V4L2_CTRL_TYPE_BOOLEAN;
        break;
    case ControlType::Menu:
        query.type = V4L2_CTRL_TYPE_MENU;
        break;
    }
    query.name = kernelControlName(found, control->name);
    query.minimum = control->minimum;
    query.maximum = control->maximum;
    query.step = control->step;
    query.defaultValue = control->defaultValue;
    query.flags = (control->slider ? V4L2_CTRL_FLAG_SLIDER : 0) |
                  (inactive(found) ? V4L2_CTRL_FLAG_INACTIVE : 0);
    return query;
}

std::optional<std::string> Controls::menuLabel(std::uint32_t id, std::int64_t index) const {
    const ControlSpec* control = spec(id);
    if (control == nullptr) {
        return std::nullopt;
    }
    for (const MenuEntry& entry : control->menu) {
        if (entry.index == index) {
            return entry.label;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> Controls::value(std::uint32_t id) const {
    const auto found = values_.find(id);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool Controls::inactive(std::uint32_t id) const {
    const ControlSpec* control = spec(id);
    if (control == nullptr) {
        return false;
    }
    const auto master = masterOf(id);
    if (!master || spec(master->id) == nullptr) {
        return control->inactive; // no automatic control here: the profile's word stands
    }
    // The master's value is dereferenced without a check because spec() found the master and every
    // spec has a value. For example, auto exposure at 3 against a manual value of 1 makes exposure
    // time inactive.
    return *value(master->id) != master->manualValue;
}

int Controls::adjust(std::uint32_t id, std::int64_t& value) const {
    const ControlSpec* control = spec(id);
    if (control == nullptr) {
        return EINVAL;
    }
    switch (control->type) {
    case ControlType::Menu:
        // The range check comes first, so an index outside min..max gets ERANGE. A gap inside the
        // range gets EINVAL, such as 2 on the stepped camera.
        if (value < control->minimum || value > control->maximum) {
            return ERANGE;
        }
        return menuLabel(id, value) ? 0 : EINVAL;
    case ControlType::Boolean:
        value = std::clamp<std::int64_t>(value, 0, 1);
        return 0;
    case ControlType::Integer:
        break;
    }
    // Rounded to the nearest step from the minimum, then kept in range.
    const std::int64_t step = control->step;
    // Values within half a step of the maximum snap to it, so a maximum off the step grid can
    // still be reached. With gain 0..100 in steps of 10, 98 becomes 100.
    if (value >= control->maximum - step / 2) {
        value = control->maximum;
    } else {
        // Half a step is added, the result is clamped, and then it is truncated onto the grid from
        // the minimum. For gain, 44 becomes 49 and then 40, while 45 becomes 50 and stays 50. For
        // brightness, -100 clamps to -64.
        value = std::clamp(value + step / 2, control->minimum, control->maximum);
        value = control->minimum + step * ((value - control->minimum) / step);
    }
    return 0;
}

int Controls::writable(std::uint32_t id,
                       const std::vector<std::pair<std::uint32_t, std::int64_t>>& batch) const {
    // A write of the master in the same batch decides (its last one), whatever it is now.
    if (const auto master = masterOf(id); master && spec(master->id) != nullptr) {
        // The batch is searched from the end so that the master's last write wins. It does not
        // matter whether the master comes before or after the control in the batch.
        for (auto entry = batch.rbegin(); entry != batch.rend(); ++entry) {
            if (entry->first == master->id) {
                return entry->second == master->manualValue ? 0 : EACCES;
            }
        }
    }
    return inactive(id) ? EACCES : 0;
}

void Controls::store(std::uint32_t id, std::int64_t value) {
    // Ids without a stored value, such as class headings, are ignored rather than added.
    if (values_.contains(id)) {
        values_[id] = value;
    }
}

} // namespace v4l2double
