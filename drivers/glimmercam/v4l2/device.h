// One open V4L2 node: the file descriptor, its capabilities, and the ioctl wrapper. The wrapper
// answers the error number and logs nothing: its callers know what the request was for.
#pragma once

#include <cstdint>
#include <string>

#include <linux/videodev2.h>

namespace glimmercam::v4l2 {

class Device {
  public:
    Device() = default;
    Device(Device&& other) noexcept;
    Device& operator=(Device&& other) noexcept;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    // Opens the node (read-write, non-blocking, close-on-exec) and asks its capabilities;
    // answers 0 or the error number.
    int open(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // A node that captures video by streaming: not a metadata, output or touch node.
    bool isCamera() const;
    std::string card() const;
    std::string bus() const;
    std::string driver() const;

    // 0 or the error number; retried while interrupted.
    int ioctl(unsigned long request, void* arg) const;

  private:
    int fd_ = -1;
    std::string path_;
    v4l2_capability caps_{};
};

// "VIDIOC_S_EXT_CTRLS" for the log.
const char* requestName(unsigned long request);

// An error number that says the device is gone.
inline bool isGone(int error) {
    return error == 19 /* ENODEV */ || error == 5 /* EIO */;
}

} // namespace glimmercam::v4l2
