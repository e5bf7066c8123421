// The filter's tie to the camera driver running in this process. It keeps the camera's video
// device open (with no access rights, so it shares with every other user), which keeps that
// driver instance alive, and reads the registers straight from the driver's model: one lock
// per frame, no request traffic in the driver's log.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "filter/frame_settings.h"

namespace glimmercam {
class Driver;
namespace v4l2 {
class V4l2Camera;
}
} // namespace glimmercam

namespace glimmercam::filter {

class CameraLink {
  public:
    CameraLink();
    ~CameraLink();
    CameraLink(const CameraLink&) = delete;
    CameraLink& operator=(const CameraLink&) = delete;

    // The registers 0 to 7, whether the camera is powered and usable, and whether the scene is
    // held; nothing when the camera is not installed or its driver cannot start.
    struct Registers {
        std::uint8_t values[8] = {};
        bool powered = false;
        bool sceneHeld = false;
    };
    std::optional<Registers> registers();
    // The real camera whose frames the pins show; null for the simulated camera's scene.
    std::shared_ptr<v4l2::V4l2Camera> live();
    // The graph stopped: the real camera stops streaming, so that its light goes out and
    // other programs may use it.
    void stopStreaming();

  private:
    bool attach();

    std::mutex mutex_;
    void* device_ = nullptr; // the open video device, or null
    Driver* driver_ = nullptr;
};

} // namespace glimmercam::filter
