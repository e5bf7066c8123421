/*
 * Answers the still-image button's evdev node. inputIoctl fills the identity, name and capability
 * bitmaps from the camera's profile. reportButton queues a key record and a SYN_REPORT on every
 * open input handle of the camera and wakes any sleepers; readEvents and inputReadiness drain and
 * poll those per-handle queues. The key code is the profile's button, or KEY_CAMERA when it has
 * none.
 */
#include "input_node.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace v4l2double {

namespace {

// Copies a bitmap with the given bits set, as evdev does: as many bytes as asked and it has.
int bitmap(void* out, std::size_t asked, std::size_t bits, std::initializer_list<unsigned> set) {
    // The byte count is the lesser of the caller's length and the bits rounded up to whole bytes:
    // 10 bits need 2 bytes. Bits beyond the bytes copied are dropped, and the answer is the count
    // of bytes written.
    const std::size_t size = std::min(asked, (bits + 7) / 8);
    auto* bytes = static_cast<std::uint8_t*>(out);
    std::memset(bytes, 0, size);
    for (unsigned bit : set) {
        if (bit / 8 < size) {
            bytes[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
        }
    }
    return static_cast<int>(size);
}

int text(void* out, std::size_t asked, const std::string& value) {
    // The terminator is copied when it fits. A buffer shorter than the string gets the first bytes
    // with no terminator.
    const std::size_t size = std::min(asked, value.size() + 1);
    std::memcpy(out, value.c_str(), size);
    return static_cast<int>(size);
}

// Stamps the record with the realtime clock, turning nanoseconds into microseconds.
input_event record(std::uint16_t type, std::uint16_t code, std::int32_t value) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    input_event event{};
    event.input_event_sec = now.tv_sec;
    event.input_event_usec = now.tv_nsec / 1000;
    event.type = type;
    event.code = code;
    event.value = value;
    return event;
}

} // namespace

int inputIoctl(Camera& camera, unsigned long request, void* arg) {
    if (!camera.plugged()) {
        return -ENODEV;
    }
    // Only evdev requests, of type 'E', are handled; any other answers -ENOTTY.
    if (_IOC_TYPE(request) != 'E') {
        return -ENOTTY;
    }
    if (arg == nullptr) {
        return -EFAULT;
    }
    // The same key code is used for the bitmaps and for the events that reportButton queues.
    const std::uint16_t key = camera.profile().button.value_or(KEY_CAMERA);
    // For requests of variable length, the size field of the code carries the caller's buffer
    // length.
    const std::size_t size = _IOC_SIZE(request);
    switch (request) {
    // Fixed-size requests are matched whole, before the direction check, which would turn away the
    // write-only EVIOCGRAB. EVIOCGRAB is accepted and has no effect.
    case EVIOCGVERSION:
        *static_cast<int*>(arg) = EV_VERSION;
        return 0;
    case EVIOCGID:
        *static_cast<input_id*>(arg) = {BUS_USB, 0, 0, 0};
        return 0;
    case EVIOCGRAB:
        return 0;
    default:
        break;
    }
    if (_IOC_DIR(request) != _IOC_READ) {
        return -EINVAL;
    }
    // Variable-length requests are matched by request number alone, so any buffer length is
    // accepted.
    const unsigned number = _IOC_NR(request);
    if (number == _IOC_NR(EVIOCGNAME(0))) {
        return text(arg, size, camera.profile().card);
    }
    if (number == _IOC_NR(EVIOCGPHYS(0))) {
        return text(arg, size, camera.profile().bus + "/button");
    }
    if (number == _IOC_NR(EVIOCGUNIQ(0))) {
        // -ENOENT means the device has no unique identifier.
        return -ENOENT;
    }
    if (number == _IOC_NR(EVIOCGPROP(0))) {
        return bitmap(arg, size, INPUT_PROP_CNT, {});
    }
    if (number == _IOC_NR(EVIOCGKEY(0))) {
        // The key's bit is set only while buttonDown holds, so this reports the button's current
        // state.
        if (camera.buttonDown) {
            return bitmap(arg, size, KEY_CNT, {key});
        }
        return bitmap(arg, size, KEY_CNT, {});
    }
    // The supported event types are SYN and KEY.
    if (number == _IOC_NR(EVIOCGBIT(0, 0))) {
        return bitmap(arg, size, EV_CNT, {EV_SYN, EV_KEY});
    }
    if (number == _IOC_NR(EVIOCGBIT(EV_KEY, 0))) {
        return bitmap(arg, size, KEY_CNT, {key});
    }
    // Every other event type's bitmap comes back empty.
    if (number > _IOC_NR(EVIOCGBIT(0, 0)) && number < _IOC_NR(EVIOCGBIT(EV_CNT, 0))) {
        return bitmap(arg, size, KEY_CNT, {}); // no other event types
    }
    return -EINVAL;
}

ssize_t readEvents(Registry& registry, std::unique_lock<std::mutex>& lock, Handle& handle,
                   void* buffer, std::size_t size) {
    // A buffer too small for a single record answers -EINVAL, as evdev does.
    if (size < sizeof(input_event)) {
        return -EINVAL;
    }
    // sleep can return on any notify, so the plug state and the queue are checked again after each
    // wakeup.
    for (;;) {
        if (!handle.camera->plugged()) {
            return -ENODEV;
        }
        if (!handle.events.empty()) {
            break;
        }
        if (handle.nonblocking) {
            return -EAGAIN;
        }
        std::vector<pollfd> none;
        // EINTR ends the read with -EINTR; any other failure of sleep just goes round the loop
        // again.
        if (registry.sleep(lock, std::nullopt, none) < 0 && errno == EINTR) {
            return -EINTR;
        }
    }
    auto* out = static_cast<input_event*>(buffer);
    std::size_t count = 0;
    // Only whole records are copied, as many as fit and are queued: a buffer of two and a half
    // records takes two. The answer is a count of bytes.
    while (count < size / sizeof(input_event) && !handle.events.empty()) {
        out[count++] = handle.events.front();
        handle.events.pop_front();
    }
    return static_cast<ssize_t>(count * sizeof(input_event));
}

short inputReadiness(const Handle& handle) {
    if (!handle.camera->plugged()) {
        return POLLERR | POLLHUP;
    }
    // Readable exactly while records are queued.
    return handle.events.empty() ? 0 : POLLIN | POLLRDNORM;
}

void reportButton(Registry& registry, Camera& camera, bool down) {
    // buttonDown is updated before the records are queued, so EVIOCGKEY agrees with the events.
    camera.buttonDown = down;
    const std::uint16_t key = camera.profile().button.value_or(KEY_CAMERA);
    for (const auto& handle : registry.handlesOf(camera)) {
        if (handle->kind == Handle::Kind::Input) {
            handle->events.push_back(record(EV_KEY, key, down ? 1 : 0));
            handle->events.push_back(record(EV_SYN, SYN_REPORT, 0));
        }
    }
    // Wakes blocked reads and polls so that they see the new records.
    registry.notify();
}

} // namespace v4l2double
