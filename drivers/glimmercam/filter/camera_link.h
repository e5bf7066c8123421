// The filter's tie to the camera driver running in this process. It keeps the camera's video
// device open (with no access rights, so it shares with every other user), which keeps that
// driver instance alive, and reads the registers straight from the driver's model: one lock
// per frame, no request traffic in the driver's log.
#pragma once

#include <mutex>
#include <optional>

#include "filter/camera_settings.h"

namespace glimmercam {
class DeviceModel;
}

namespace glimmercam::filter {

// What a frame needs of the camera.
struct CameraState {
    CameraSettings settings;
    bool sceneHeld = false; // the scene in front of it stands still
};

class CameraLink {
  public:
    CameraLink();
    ~CameraLink();
    CameraLink(const CameraLink&) = delete;
    CameraLink& operator=(const CameraLink&) = delete;

    // The camera's settings and scene now; nothing when the camera is not installed or its
    // driver cannot start.
    std::optional<CameraState> read();

  private:
    bool attach();

    std::mutex mutex_;
    void* device_ = nullptr; // the open video device, or null
    DeviceModel* model_ = nullptr;
};

} // namespace glimmercam::filter
