// The control requests. A batch write is checked whole before anything is written: an unknown
// control or a refused value leaves every control as it was (error_idx = count, as the kernel
// reports a failed check); a trial names the control that failed.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>
#include <vector>

#include "video_ioctl.h"

namespace v4l2double {

namespace {

// A batch with a larger count is refused before its array is read, and error_idx is set to the
// count.
constexpr std::uint32_t kMostControlsInABatch = 1024;

// Saturates a 64-bit value into the 32-bit fields of the older records instead of letting it wrap;
// for example, 5000000000 becomes 2147483647.
std::int32_t narrow(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The id is read before the record is cleared, because it may carry the NEXT flags. query resolves
// those flags to the id it actually found, and that id is written back.
int queryControl(const Camera& camera, v4l2_queryctrl& out) {
    const auto query = camera.controls.query(out.id);
    if (!query) {
        return -EINVAL;
    }
    std::memset(&out, 0, sizeof out);
    out.id = query->id;
    out.type = query->type;
    // At most size-1 bytes are copied into the cleared field, so the name always keeps its
    // terminator.
    std::strncpy(reinterpret_cast<char*>(out.name), query->name.c_str(), sizeof out.name - 1);
    out.minimum = narrow(query->minimum);
    out.maximum = narrow(query->maximum);
    out.step = narrow(query->step);
    out.default_value = narrow(query->defaultValue);
    out.flags = query->flags;
    return 0;
}

int queryExtendedControl(const Camera& camera, v4l2_query_ext_ctrl& out) {
    const auto query = camera.controls.query(out.id);
    if (!query) {
        return -EINVAL;
    }
    std::memset(&out, 0, sizeof out);
    out.id = query->id;
    out.type = query->type;
    std::strncpy(out.name, query->name.c_str(), sizeof out.name - 1);
    out.minimum = query->minimum;
    out.maximum = query->maximum;
    out.step = static_cast<std::uint64_t>(query->step);
    out.default_value = query->defaultValue;
    out.flags = query->flags;
    // Class headings carry no value, so their element size is 0. Every other control is one 32-bit
    // element.
    out.elem_size = query->type == V4L2_CTRL_TYPE_CTRL_CLASS ? 0 : sizeof(std::int32_t);
    out.elems = 1;
    return 0;
}

int queryMenu(const Camera& camera, v4l2_querymenu& out) {
    const ControlSpec* spec = camera.controls.spec(out.id);
    // Only menu controls answer here. A known integer or boolean control, such as brightness, gets
    // EINVAL just like an unknown id.
    if (spec == nullptr || spec->type != ControlType::Menu) {
        return -EINVAL;
    }
    const auto label = camera.controls.menuLabel(out.id, out.index);
    if (!label) {
        return -EINVAL; // a value the camera does not offer
    }
    std::memset(out.name, 0, sizeof out.name);
    std::strncpy(reinterpret_cast<char*>(out.name), label->c_str(), sizeof out.name - 1);
    out.reserved = 0;
    return 0;
}

// One write that has passed the checks.
void write(Camera& camera, std::uint32_t id, std::int64_t value) {
    // store and the write log advance together, so the log lists each accepted write in order with
    // its adjusted value.
    camera.controls.store(id, value);
    camera.writes.emplace_back(id, value);
}

int setControl(Camera& camera, v4l2_control& control) {
    // The value is widened first so that adjust can round and clamp it without 32-bit overflow.
    // The checks run in a fixed order (unknown, then inactive, then range), and that order decides
    // which errno a caller sees.
    std::int64_t value = control.value;
    if (camera.controls.spec(control.id) == nullptr) {
        return -EINVAL;
    }
    // An empty batch means the master's stored value alone decides whether this control is in
    // force.
    if (const int refused = camera.controls.writable(control.id, {})) {
        return -refused;
    }
    if (const int refused = camera.controls.adjust(control.id, value)) {
        return -refused;
    }
    write(camera, control.id, value);
    // The rounded or clamped value is written back, so the caller sees what was stored; for
    // example, brightness 100 comes back as 64.
    control.value = narrow(value);
    return 0;
}

int getControls(const Camera& camera, v4l2_ext_controls& batch) {
    if (batch.count > kMostControlsInABatch) {
        batch.error_idx = batch.count;
        return -EINVAL;
    }
    if (batch.count > 0 && batch.controls == nullptr) {
        return -EFAULT;
    }
    // A DEF_VAL batch reads the spec defaults; any other value of which reads the current values.
    const bool defaults = batch.which == V4L2_CTRL_WHICH_DEF_VAL;
    for (std::uint32_t i = 0; i < batch.count; ++i) {
        v4l2_ext_control& control = batch.controls[i];
        const ControlSpec* spec = camera.controls.spec(control.id);
        if (spec == nullptr) {
            batch.error_idx = batch.count;
            return -EINVAL;
        }
        // value() is dereferenced without a check because the constructor gives every id that has
        // a spec a stored value.
        control.value = narrow(defaults ? spec->defaultValue : *camera.controls.value(control.id));
    }
    return 0;
}

int setControls(Camera& camera, unsigned long request, v4l2_ext_controls& batch) {
    // On failure, error_idx becomes the failing index for a trial and the count for a real write.
    // For example, a two-entry write failing at entry 1 reports 2, while a trial of the same batch
    // reports 1.
    const bool trial = request == VIDIOC_TRY_EXT_CTRLS;
    auto failAt = [&](std::uint32_t index, int error) {
        batch.error_idx = trial ? index : batch.count;
        return -error;
    };
    // Defaults cannot be written, so a DEF_VAL batch is refused with error_idx set to the count,
    // whichever of the two requests it is.
    if (batch.count > kMostControlsInABatch || batch.which == V4L2_CTRL_WHICH_DEF_VAL) {
        return failAt(batch.count, EINVAL);
    }
    if (batch.count > 0 && batch.controls == nullptr) {
        return -EFAULT;
    }
    std::vector<std::pair<std::uint32_t, std::int64_t>> values;
    for (std::uint32_t i = 0; i < batch.count; ++i) {
        // The id and value are copied out before use. The copy also hands writable the whole
        // batch, so it can look for a write of the master anywhere in it.
        const std::uint32_t id = batch.controls[i].id; // the record is packed
        values.emplace_back(id, std::int64_t{batch.controls[i].value});
    }
    // First pass: every id must be known, and for a real write each one must be in force given the
    // batch. A trial skips the in-force check.
    for (std::uint32_t i = 0; i < batch.count; ++i) {
        if (camera.controls.spec(values[i].first) == nullptr) {
            return failAt(i, EINVAL);
        }
        if (!trial) {
            if (const int refused = camera.controls.writable(values[i].first, values)) {
                return failAt(i, refused);
            }
        }
    }
    // Second pass: each value is rounded in place. Any refusal returns before the write pass, so
    // nothing is stored and the caller's array is left untouched.
    for (std::uint32_t i = 0; i < batch.count; ++i) {
        if (const int refused = camera.controls.adjust(values[i].first, values[i].second)) {
            return failAt(i, refused);
        }
    }
    // Values are stored and the adjusted ones copied back only after every check has passed. A
    // trial copies them back without storing.
    for (std::uint32_t i = 0; i < batch.count; ++i) {
        if (!trial) {
            write(camera, values[i].first, values[i].second);
        }
        batch.controls[i].value = narrow(values[i].second);
    }
    batch.error_idx = 0;
    return 0;
}

} // namespace

// Returns nullopt for requests that are not control requests, so the caller can route them
// elsewhere; otherwise it returns 0 or a negative errno.
std::optional<int> controlRequest(Camera& camera, unsigned long request, void* arg) {
    switch (request) {
    case VIDIOC_QUERYCTRL:
        return queryControl(camera, *static_cast<v4l2_queryctrl*>(arg));
    case VIDIOC_QUERY_EXT_CTRL:
        return queryExtendedControl(camera, *static_cast<v4l2_query_ext_ctrl*>(arg));
    case VIDIOC_QUERYMENU:
        return queryMenu(camera, *static_cast<v4l2_querymenu*>(arg));
    case VIDIOC_G_CTRL: {
        auto& control = *static_cast<v4l2_control*>(arg);
        // Only stored values answer, so a class heading id or an unknown id gets EINVAL.
        const auto value = camera.controls.value(control.id);
        if (!value) {
            return -EINVAL;
        }
        control.value = narrow(*value);
        return 0;
    }
    case VIDIOC_S_CTRL:
        return setControl(camera, *static_cast<v4l2_control*>(arg));
    case VIDIOC_G_EXT_CTRLS:
        return getControls(camera, *static_cast<v4l2_ext_controls*>(arg));
    case VIDIOC_S_EXT_CTRLS:
    case VIDIOC_TRY_EXT_CTRLS:
        return setControls(camera, request, *static_cast<v4l2_ext_controls*>(arg));
    default:
        return std::nullopt;
    }
}

} // namespace v4l2double
