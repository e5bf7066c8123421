// Makes one picture of the camera: the scene at a stream time (the simulated camera), or the
// real camera's newest frame, with the camera's settings of the moment applied where the
// camera does not apply them itself. Each pin, and the still capture, has its own maker (its
// own buffers); they share the scene and its clock, the tie to the driver and the automatic
// controls.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "filter/camera_controls.h"
#include "filter/camera_link.h"
#include "filter/picture_processor.h"
#include "filter/scene.h"
#include "filter/scene_clock.h"

namespace glimmercam::filter {

class FrameMaker {
  public:
    enum class Frames {
        NewOnly, // a pin: a real camera's frame once
        Newest,  // the still: the newest frame, again if nothing newer came
    };

    FrameMaker(const Scene& scene, SceneClock& clock, CameraLink& link, CameraControls& controls,
               CameraControls& liveControls, Frames frames = Frames::NewOnly);

    // The picture of frame `frame` at stream time `time`: width * height 32-bit pixels, valid
    // until the next call. Null when a real camera has sent nothing new since the last call.
    const std::uint32_t* make(std::int64_t time, std::uint64_t frame);

  private:
    const std::uint32_t* makeLive(const std::shared_ptr<v4l2::V4l2Camera>& camera,
                                  const std::optional<CameraLink::Registers>& registers);

    const Scene& scene_;
    SceneClock& clock_;
    CameraLink& link_;
    CameraControls& controls_;
    CameraControls& liveControls_;
    const Frames frames_;
    std::vector<std::uint32_t> picture_;
    PictureProcessor processor_;
    std::weak_ptr<v4l2::V4l2Camera> lastCamera_;
    std::uint64_t lastSequence_ = 0;
};

} // namespace glimmercam::filter
