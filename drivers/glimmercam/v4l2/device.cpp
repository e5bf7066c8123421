/*
 * Wraps one V4L2 node's file descriptor. open asks for the capabilities straight away and closes
 * again if that fails, so an open Device always holds them. A move hands the descriptor over and
 * leaves the source at -1, so only one object ever closes it. ioctl retries interrupted calls and
 * answers errno, while requestName turns a request code into text for the callers' logs.
 */
#include "v4l2/device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <utility>

#include "v4l2/kernel_calls.h"

namespace glimmercam::v4l2 {
namespace {

// Reads a fixed-size byte field of the capability structure, stopping at the first zero or at the
// field's end.
std::string text(const std::uint8_t* bytes, std::size_t size) {
    const auto* chars = reinterpret_cast<const char*>(bytes);
    return std::string(chars, ::strnlen(chars, size));
}

} // namespace

// The source keeps -1, so its destructor closes nothing.
Device::Device(Device&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), caps_(other.caps_) {}

// Checking for self-move stops the object from closing the descriptor it is about to keep.
Device& Device::operator=(Device&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        caps_ = other.caps_;
    }
    return *this;
}

Device::~Device() {
    close();
}

// Any node already open is closed first; a failed open answers errno from the open call.
int Device::open(const std::string& path) {
    close();
    const int fd = kernel().open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    fd_ = fd;
    path_ = path;
    // Needs fd_ already set, because ioctl refuses a closed device.
    if (const int error = ioctl(VIDIOC_QUERYCAP, &caps_); error != 0) {
        close();
        return error;
    }
    return 0;
}

// Setting -1 makes repeated calls, and the destructor after an explicit close, do nothing.
void Device::close() {
    if (fd_ >= 0) {
        kernel().close(fd_);
        fd_ = -1;
    }
}

// When the device-caps flag is set, device_caps describes this node alone rather than the whole
// device, so a metadata node of a capture device does not pass as a camera.
bool Device::isCamera() const {
    const std::uint32_t caps =
        (caps_.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? caps_.device_caps : caps_.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0 && (caps & V4L2_CAP_STREAMING) != 0;
}

std::string Device::card() const {
    return text(caps_.card, sizeof caps_.card);
}
std::string Device::bus() const {
    return text(caps_.bus_info, sizeof caps_.bus_info);
}
std::string Device::driver() const {
    return text(caps_.driver, sizeof caps_.driver);
}

// A closed device answers EBADF without calling the kernel; only EINTR repeats the call.
int Device::ioctl(unsigned long request, void* arg) const {
    if (fd_ < 0) {
        return EBADF;
    }
    for (;;) {
        if (kernel().ioctl(fd_, request, arg) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

// Any code not listed answers the generic "ioctl".
const char* requestName(unsigned long request) {
    switch (request) {
    case VIDIOC_QUERYCAP:
        return "VIDIOC_QUERYCAP";
    case VIDIOC_QUERY_EXT_CTRL:
        return "VIDIOC_QUERY_EXT_CTRL";
    case VIDIOC_QUERYCTRL:
        return "VIDIOC_QUERYCTRL";
    case VIDIOC_QUERYMENU:
        return "VIDIOC_QUERYMENU";
    case VIDIOC_G_EXT_CTRLS:
        return "VIDIOC_G_EXT_CTRLS";
    case VIDIOC_S_EXT_CTRLS:
        return "VIDIOC_S_EXT_CTRLS";
    case VIDIOC_TRY_EXT_CTRLS:
        return "VIDIOC_TRY_EXT_CTRLS";
    case VIDIOC_ENUM_FMT:
        return "VIDIOC_ENUM_FMT";
    case VIDIOC_ENUM_FRAMESIZES:
        return "VIDIOC_ENUM_FRAMESIZES";
    case VIDIOC_ENUM_FRAMEINTERVALS:
        return "VIDIOC_ENUM_FRAMEINTERVALS";
    case VIDIOC_S_FMT:
        return "VIDIOC_S_FMT";
    case VIDIOC_S_PARM:
        return "VIDIOC_S_PARM";
    case VIDIOC_REQBUFS:
        return "VIDIOC_REQBUFS";
    case VIDIOC_QUERYBUF:
        return "VIDIOC_QUERYBUF";
    case VIDIOC_QBUF:
        return "VIDIOC_QBUF";
    case VIDIOC_DQBUF:
        return "VIDIOC_DQBUF";
    case VIDIOC_STREAMON:
        return "VIDIOC_STREAMON";
    case VIDIOC_STREAMOFF:
        return "VIDIOC_STREAMOFF";
    default:
        return "ioctl";
    }
}

} // namespace glimmercam::v4l2
