// The camera the driver drives: the simulated one, or a real V4L2 camera chosen by the
// "Camera" value, followed through unplugging and plugging in. An unplugged camera is a camera
// switched off: the driver's clients see it unavailable, then available again.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "driver/settings_store.h"
#include "model/device_model.h"
#include "v4l2/hotplug.h"
#include "v4l2/still_button.h"
#include "v4l2/v4l2_camera.h"

namespace glimmercam {

class CameraHardware {
  public:
    CameraHardware(DeviceModel& model, const SettingsStore& store);
    ~CameraHardware();
    CameraHardware(const CameraHardware&) = delete;
    CameraHardware& operator=(const CameraHardware&) = delete;

    // The real camera in use; null while the simulated one is, or while none is plugged in.
    std::shared_ptr<v4l2::V4l2Camera> live() const;
    bool simulated() const;

    // Looks again at what is plugged in (the hot-plug watcher calls it).
    void rescan();
    // Stores and takes a new choice; an error text when it names nothing usable.
    std::string use(const std::string& choice);
    // `camctl cameras`: the simulated camera and every real one, with the one in use marked.
    std::string describe();

  private:
    void attach(std::shared_ptr<v4l2::V4l2Camera> camera);
    void detach();
    static bool present(v4l2::V4l2Camera& camera);

    DeviceModel& model_;
    const SettingsStore& store_;
    mutable std::mutex mutex_;
    std::string choice_;
    std::shared_ptr<v4l2::V4l2Camera> live_;
    std::unique_ptr<v4l2::StillButton> button_;
    std::string identity_; // of the real camera last used, to find it again after a replug
    bool switchedOff_ = false;
    std::unique_ptr<v4l2::Hotplug> hotplug_;
};

} // namespace glimmercam
