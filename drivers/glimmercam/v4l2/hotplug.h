// Tells when cameras come or go: udev's monitor of the video4linux and input subsystems where
// udev runs, otherwise inotify on the device directory. Calls `changed` on its own thread.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace glimmercam::v4l2 {

// Whether a run of inotify events from the device directory may concern a camera: a video
// node came, went or changed, or events were lost. The directory also sees every close of
// /dev/null and the like, which must not set the cameras looked over again.
bool concernsVideoNodes(const char* events, std::size_t length);

class Hotplug {
  public:
    explicit Hotplug(std::function<void()> changed);
    // Stops and joins the thread.
    ~Hotplug();
    Hotplug(const Hotplug&) = delete;
    Hotplug& operator=(const Hotplug&) = delete;

    bool watching() const { return watchFd_ >= 0; }

  private:
    void run();
    int openUdev();
    int openInotify();
    // Reads what is pending; true when it may concern a camera.
    bool drain();

    std::function<void()> changed_;
    void* udev_ = nullptr;    // struct udev
    void* monitor_ = nullptr; // struct udev_monitor
    int watchFd_ = -1;
    int stopFd_ = -1;
    std::thread thread_;
};

} // namespace glimmercam::v4l2
