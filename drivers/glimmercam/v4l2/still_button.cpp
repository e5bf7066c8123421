/*
 * Finds the event input nodes that the kernel places under the same sysfs device as a video node,
 * and turns their KEY_CAMERA events into shutter callbacks. The constructor opens the nodes and
 * starts a reader thread only when at least one opened; the callback runs on that thread. The
 * destructor raises stop_ and joins before closing the descriptors, so run never polls a closed
 * one, and the poll timeout bounds how long that join waits.
 */
#include "v4l2/still_button.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/input.h>
#include <poll.h>

#include "platform/debug.h"
#include "v4l2/kernel_calls.h"

namespace glimmercam::v4l2 {
namespace {

namespace fs = std::filesystem;

// How often the reader looks up from its wait to see whether it must stop.
constexpr int kWakeMs = 200;

} // namespace

std::vector<std::string> StillButton::inputNodesOf(const std::string& videoNode) {
    const fs::path sys = kernel().sysfs_directory;
    std::error_code error;
    // Symlinks are resolved to real sysfs paths so that containment can be tested on the path
    // text; a video node without a resolvable device has no input nodes.
    const fs::path camera = fs::canonical(
        sys / "class" / "video4linux" / fs::path(videoNode).filename() / "device", error);
    if (error) {
        return {};
    }
    // The trailing slash keeps a sibling device whose name only begins with the camera's, such as
    // 1-10 beside 1-1, from matching.
    const std::string prefix = camera.string() + "/";
    std::vector<std::string> nodes;
    for (fs::directory_iterator it(sys / "class" / "input", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("event", 0) != 0) {
            continue;
        }
        std::error_code e;
        const fs::path input = fs::canonical(it->path() / "device", e);
        if (!e && input.string().rfind(prefix, 0) == 0) {
            // The node is named from the event directory's name under the device directory.
            nodes.push_back((fs::path(kernel().device_directory) / "input" / name).string());
        }
    }
    return nodes;
}

StillButton::StillButton(const std::vector<std::string>& nodes,
                         std::function<void(std::uint32_t)> shutter)
    : shutter_(std::move(shutter)) {
    for (const auto& node : nodes) {
        const int fd = kernel().open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fds_.push_back(fd);
        } else {
            VISTREL_DEBUG("v4l2", "%s: cannot open the camera's button: %s", node.c_str(),
                          std::strerror(errno));
        }
    }
    if (!fds_.empty()) {
        // Started last, once fds_ is complete; fds_ does not change again until the destructor has
        // joined.
        thread_ = std::thread([this] { run(); });
    }
}

StillButton::~StillButton() {
    stop_.store(true);
    if (thread_.joinable()) {
        thread_.join();
    }
    for (int fd : fds_) {
        kernel().close(fd);
    }
}

void StillButton::run() {
    std::vector<pollfd> fds;
    for (int fd : fds_) {
        fds.push_back({fd, POLLIN, 0});
    }
    while (!stop_.load()) {
        const int ready = kernel().poll(fds.data(), fds.size(), kWakeMs);
        // A timeout or a failed poll only loops back to check stop_.
        if (ready <= 0) {
            continue;
        }
        for (auto& p : fds) {
            if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                p.fd = -1; // unplugged: the camera's removal ends this reader
                continue;
            }
            if ((p.revents & POLLIN) == 0) {
                continue;
            }
            input_event event{};
            // The nodes are non-blocking, so this drains every queued event and stops at the first
            // short read.
            while (kernel().read(p.fd, &event, sizeof event) == sizeof event) {
                // Key repeat (value 2) is no new press.
                if (event.type == EV_KEY && event.code == KEY_CAMERA && event.value != 2) {
                    // A value of 1 is a press and 0 a release.
                    shutter_(event.value != 0 ? kPressed : kReleased);
                }
            }
        }
    }
}

} // namespace glimmercam::v4l2
