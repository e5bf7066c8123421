/*
 * Watches for cameras coming and going and calls a callback from a background thread. The
 * constructor picks a source. Where the device directory is /dev and udev's control socket exists,
 * the source is a udev netlink monitor filtered to video4linux and input devices; otherwise it is
 * inotify on the device directory. If neither the source nor the stop eventfd opens, no thread
 * starts. run() polls the stop eventfd and the source together and drain() empties the source; the
 * destructor writes the eventfd to end the loop, then joins and closes.
 */
#include "v4l2/hotplug.h"

#include <cstring>
#include <libudev.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/debug.h"
#include "v4l2/kernel_calls.h"

namespace glimmercam::v4l2 {
namespace {

constexpr const char* kChannel = "v4l2";

// udev's own nodes are in /dev; a device double's are not, and udev knows nothing of them.
bool udevRuns() {
    // Both conditions must hold: the control socket's presence is taken to mean udev is running.
    return std::strcmp(kernel().device_directory, "/dev") == 0 &&
           ::access("/run/udev/control", F_OK) == 0;
}

} // namespace

bool concernsVideoNodes(const char* events, std::size_t length) {
    // Walks the packed records: each is a fixed header followed by event.len bytes of name, and
    // the walk stops when a whole header no longer fits.
    for (std::size_t at = 0; at + sizeof(inotify_event) <= length;) {
        inotify_event event{};
        // Copying the header out, instead of casting, reads a record that lies unaligned in the
        // buffer without an aligned access.
        std::memcpy(&event, events + at, sizeof event);
        const char* name = events + at + sizeof event;
        // An overflow means events were lost, so it counts as a change. A name is compared only
        // when len covers five bytes and the whole name lies inside the buffer: video0 matches,
        // null does not.
        if ((event.mask & IN_Q_OVERFLOW) != 0 ||
            (event.len >= 5 && at + sizeof event + event.len <= length &&
             std::strncmp(name, "video", 5) == 0)) {
            return true;
        }
        at += sizeof event + event.len;
    }
    return false;
}

Hotplug::Hotplug(std::function<void()> changed) : changed_(std::move(changed)) {
    // The destructor writes to this nonblocking eventfd to wake run().
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    watchFd_ = udevRuns() ? openUdev() : -1;
    if (watchFd_ < 0) {
        watchFd_ = openInotify();
    }
    // Without both descriptors no thread runs, and watching() reports only whether a source
    // opened.
    if (watchFd_ >= 0 && stopFd_ >= 0) {
        thread_ = std::thread([this] { run(); });
    }
}

Hotplug::~Hotplug() {
    if (stopFd_ >= 0) {
        // Any nonzero write makes the eventfd readable, which run() takes as the order to return.
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(stopFd_, &one, sizeof one);
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    // The udev descriptor belongs to the monitor and is closed by unref; only an inotify
    // descriptor is closed directly.
    if (monitor_ != nullptr) {
        udev_monitor_unref(static_cast<udev_monitor*>(monitor_));
    } else if (watchFd_ >= 0) {
        ::close(watchFd_);
    }
    if (udev_ != nullptr) {
        udev_unref(static_cast<udev*>(udev_));
    }
    if (stopFd_ >= 0) {
        ::close(stopFd_);
    }
}

// On failure returns -1 and leaves whatever it made in udev_ or monitor_ for the destructor.
int Hotplug::openUdev() {
    udev* u = udev_new();
    if (u == nullptr) {
        return -1;
    }
    udev_ = u;
    udev_monitor* m = udev_monitor_new_from_netlink(u, "udev");
    if (m == nullptr) {
        return -1;
    }
    monitor_ = m;
    // Every event that passes these filters is reported as a change, because drain() does not look
    // inside it.
    udev_monitor_filter_add_match_subsystem_devtype(m, "video4linux", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(m, "input", nullptr);
    if (udev_monitor_enable_receiving(m) < 0) {
        VISTREL_DEBUG(kChannel, "udev monitor refused; watching %s instead",
                      kernel().device_directory);
        // monitor_ is cleared so that drain() takes the inotify path and the destructor closes
        // that descriptor itself.
        udev_monitor_unref(m);
        monitor_ = nullptr;
        return -1;
    }
    return udev_monitor_get_fd(m);
}

int Hotplug::openInotify() {
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    // A node written in place (a double's) is whole only when it is closed.
    const std::uint32_t events =
        IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB;
    if (::inotify_add_watch(fd, kernel().device_directory, events) < 0) {
        VISTREL_DEBUG(kChannel, "cannot watch %s: %s", kernel().device_directory,
                      std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

// Both sources are nonblocking, so each loop ends when nothing is pending; udev events are read
// only to empty the queue.
bool Hotplug::drain() {
    if (monitor_ != nullptr) {
        while (udev_device* d = udev_monitor_receive_device(static_cast<udev_monitor*>(monitor_))) {
            udev_device_unref(d);
        }
        return true;
    }
    bool video = false;
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    while ((length = ::read(watchFd_, buffer, sizeof buffer)) > 0) {
        // Reading goes on after a match, so the next poll does not wake again on old events.
        video = concernsVideoNodes(buffer, static_cast<std::size_t>(length)) || video;
    }
    return video;
}

void Hotplug::run() {
    for (;;) {
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {watchFd_, POLLIN, 0}};
        // No timeout: the thread sleeps until an event or the stop write. A signal just restarts
        // the wait, and any other poll error ends the thread.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // A stop request takes priority over pending changes.
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents != 0 && drain()) {
            // changed_ runs on this thread, and the destructor waits for it to return.
            changed_();
        }
    }
}

} // namespace glimmercam::v4l2
