/*
 * Builds a table of a camera's controls by walking the V4L2 control list with the next-control
 * flag. When the extended query is unknown it falls back to the older query, and it keeps only
 * enabled integer, boolean and menu controls, asking each menu index to learn which entries exist.
 * Once the walk ends, query reads every current value through refresh. A write fits each wanted
 * value to its control, tries the whole batch, then sets it, and stores the applied values only
 * after both steps succeed. Each failure is logged with the request name and control id, and
 * returned as an error number.
 */
#include "v4l2/control_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/debug.h"

namespace glimmercam::v4l2 {
namespace {

// Channel name handed to the debug macro for every failure this file logs.
constexpr const char* kChannel = "v4l2";

// Only writes the log line; each caller still returns the error itself.
void log(const Device& device, unsigned long request, std::uint32_t id, int error) {
    VISTREL_DEBUG(kChannel, "%s: %s (control 0x%08x) failed: %s", device.path().c_str(),
                  requestName(request), id, std::strerror(error));
}

// The name is read only up to the array's size, so a name without a terminator stays in bounds; a
// step of 0 becomes 1 so fit never divides by zero.
Control fromQuery(const v4l2_query_ext_ctrl& q) {
    Control c;
    c.id = q.id;
    c.name.assign(q.name, ::strnlen(q.name, sizeof q.name));
    c.type = q.type;
    c.minimum = q.minimum;
    c.maximum = q.maximum;
    c.step = q.step > 0 ? static_cast<std::int64_t>(q.step) : 1;
    c.defaultValue = q.default_value;
    c.flags = q.flags;
    return c;
}

// Same mapping as fromQuery for the older structure, whose name is an unsigned byte array.
Control fromOldQuery(const v4l2_queryctrl& q) {
    Control c;
    c.id = q.id;
    c.name.assign(reinterpret_cast<const char*>(q.name),
                  ::strnlen(reinterpret_cast<const char*>(q.name), sizeof q.name));
    c.type = q.type;
    c.minimum = q.minimum;
    c.maximum = q.maximum;
    c.step = q.step > 0 ? q.step : 1;
    c.defaultValue = q.default_value;
    c.flags = q.flags;
    return c;
}

// The controls the back end can use: plain values, not classes, buttons or compound data.
bool usable(const Control& c) {
    // A control whose minimum exceeds its maximum has no value fit could clamp to, since
    // std::clamp needs the low bound at or below the high bound.
    if ((c.flags & V4L2_CTRL_FLAG_DISABLED) != 0 || c.minimum > c.maximum) {
        return false;
    }
    switch (c.type) {
    case V4L2_CTRL_TYPE_INTEGER:
    case V4L2_CTRL_TYPE_BOOLEAN:
    case V4L2_CTRL_TYPE_MENU:
    case V4L2_CTRL_TYPE_INTEGER_MENU:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Control::inactive() const {
    return (flags & V4L2_CTRL_FLAG_INACTIVE) != 0;
}

bool Control::hasEntry(std::int64_t entry) const {
    return std::find(menu.begin(), menu.end(), entry) != menu.end();
}

// Menus keep the clamped value when it is an answered entry, or when no entries are known; other
// types snap to the step grid counted from minimum.
std::int64_t Control::fit(std::int64_t wanted) const {
    const std::int64_t clamped = std::clamp(wanted, minimum, maximum);
    if (type == V4L2_CTRL_TYPE_MENU || type == V4L2_CTRL_TYPE_INTEGER_MENU) {
        if (menu.empty() || hasEntry(clamped)) {
            return clamped;
        }
        // The nearest entry the camera answers.
        return *std::min_element(menu.begin(), menu.end(), [clamped](auto a, auto b) {
            return std::llabs(a - clamped) < std::llabs(b - clamped);
        });
    }
    // Rounds to the nearest step, halves going up. With minimum 0, step 10 and maximum 255, a
    // wanted 254 gives (254 + 5) / 10 = 25 steps, so 250. A wanted 256 clamps to 255, giving 26
    // steps and 260, which min brings back to 255.
    const std::int64_t steps = (clamped - minimum + step / 2) / step;
    return std::min(minimum + steps * step, maximum);
}

int ControlTable::query(const Device& device) {
    controls_.clear();
    // The next-control flag with id 0 asks for the first control.
    std::uint32_t next = V4L2_CTRL_FLAG_NEXT_CTRL;
    bool extended = true;
    std::uint32_t last = 0;
    // Only kept controls count toward the limit; skipped ones move on because each id must be
    // larger than the last.
    while (controls_.size() < kMaxControls) {
        Control c;
        if (extended) {
            v4l2_query_ext_ctrl q{};
            q.id = next;
            const int error = device.ioctl(VIDIOC_QUERY_EXT_CTRL, &q);
            // ENOTTY switches to the old query only on the very first call; after any control has
            // been seen it is treated as an error.
            if (error == ENOTTY && controls_.empty() && last == 0) {
                extended = false; // an old driver: the plain query lists the same
                continue;
            }
            // EINVAL means no control follows `next`, so the walk ends without error.
            if (error == EINVAL) {
                break; // the end of the list
            }
            if (error != 0) {
                log(device, VIDIOC_QUERY_EXT_CTRL, next, error);
                return error;
            }
            c = fromQuery(q);
        } else {
            v4l2_queryctrl q{};
            q.id = next;
            const int error = device.ioctl(VIDIOC_QUERYCTRL, &q);
            if (error == EINVAL) {
                break;
            }
            if (error != 0) {
                log(device, VIDIOC_QUERYCTRL, next, error);
                return error;
            }
            c = fromOldQuery(q);
        }
        // A list that does not move on would never end.
        if (c.id <= last) {
            break;
        }
        last = c.id;
        // Asks for the control after this one on the next pass.
        next = c.id | V4L2_CTRL_FLAG_NEXT_CTRL;
        if (!usable(c)) {
            continue;
        }
        if (c.type == V4L2_CTRL_TYPE_MENU || c.type == V4L2_CTRL_TYPE_INTEGER_MENU) {
            // Ask each entry: menus have holes (auto exposure often answers only 1 and 3).
            for (std::int64_t i = c.minimum; i <= c.maximum && i - c.minimum < 256; ++i) {
                v4l2_querymenu m{};
                m.id = c.id;
                m.index = static_cast<std::uint32_t>(i);
                if (device.ioctl(VIDIOC_QUERYMENU, &m) == 0) {
                    c.menu.push_back(i);
                }
            }
            if (c.menu.empty()) {
                continue;
            }
        }
        // Stands until refresh reads the real value.
        c.value = c.defaultValue;
        controls_.push_back(std::move(c));
    }
    // An empty id list reads every kept control; refresh's result becomes query's result.
    return refresh(device);
}

// Linear search; the pointer stays valid only until controls_ changes, and query clears it.
Control* ControlTable::findMutable(std::uint32_t id) {
    for (auto& c : controls_) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

const Control* ControlTable::find(std::uint32_t id) const {
    return const_cast<ControlTable*>(this)->findMutable(id);
}

// Tries the extended query first and falls back to the old one; only the old query's failure is
// logged, and its error is what is answered.
int ControlTable::refreshFlags(const Device& device, Control& control) {
    v4l2_query_ext_ctrl q{};
    q.id = control.id;
    if (const int error = device.ioctl(VIDIOC_QUERY_EXT_CTRL, &q); error == 0) {
        control.flags = q.flags;
        return 0;
    }
    v4l2_queryctrl old{};
    old.id = control.id;
    const int error = device.ioctl(VIDIOC_QUERYCTRL, &old);
    if (error == 0) {
        control.flags = old.flags;
    } else {
        log(device, VIDIOC_QUERYCTRL, control.id, error);
    }
    return error;
}

int ControlTable::refresh(const Device& device, const std::vector<std::uint32_t>& ids) {
    std::vector<Control*> wanted;
    for (auto& c : controls_) {
        // An empty id list selects every control.
        if (ids.empty() || std::find(ids.begin(), ids.end(), c.id) != ids.end()) {
            wanted.push_back(&c);
        }
    }
    for (Control* c : wanted) {
        // Flags are refreshed only for a named subset, so a full refresh keeps the flags from the
        // enumeration.
        if (!ids.empty()) {
            // Only an error saying the device is gone stops the refresh; any other failure leaves
            // the old flags.
            if (const int error = refreshFlags(device, *c); error != 0 && isGone(error)) {
                return error;
            }
        }
        // One at a time: a control that cannot be read now (inactive on some cameras) must
        // not hide the others.
        v4l2_ext_control value{};
        value.id = c->id;
        v4l2_ext_controls request{};
        request.which = V4L2_CTRL_WHICH_CUR_VAL;
        request.count = 1;
        request.controls = &value;
        const int error = device.ioctl(VIDIOC_G_EXT_CTRLS, &request);
        if (error == 0) {
            c->value = value.value;
        } else {
            log(device, VIDIOC_G_EXT_CTRLS, c->id, error);
            // Any other error keeps the previous value and moves on, so the refresh can still
            // answer 0.
            if (isGone(error)) {
                return error;
            }
        }
    }
    return 0;
}

int ControlTable::write(const Device& device, std::vector<ControlValue>& batch) {
    if (batch.empty()) {
        return 0;
    }
    std::vector<v4l2_ext_control> values(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const Control* c = find(batch[i].id);
        if (c == nullptr) {
            // An unknown id refuses the whole batch before any request reaches the device.
            return EINVAL;
        }
        values[i].id = batch[i].id;
        values[i].value = static_cast<std::int32_t>(c->fit(batch[i].value));
    }
    v4l2_ext_controls request{};
    request.which = V4L2_CTRL_WHICH_CUR_VAL;
    request.count = static_cast<std::uint32_t>(values.size());
    request.controls = values.data();
    // The try step runs first, so a batch the camera rejects changes nothing. error_idx names the
    // failing control, and id 0 is logged when it is out of range.
    for (const unsigned long step : {VIDIOC_TRY_EXT_CTRLS, VIDIOC_S_EXT_CTRLS}) {
        if (const int error = device.ioctl(step, &request); error != 0) {
            const std::uint32_t at =
                request.error_idx < values.size() ? values[request.error_idx].id : 0;
            log(device, step, at, error);
            return error;
        }
    }
    // The lookup cannot fail here, because every id was found while the values were built.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].value = values[i].value;
        findMutable(batch[i].id)->value = values[i].value;
    }
    return 0;
}

} // namespace glimmercam::v4l2
