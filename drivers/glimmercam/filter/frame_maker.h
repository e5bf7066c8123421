// Makes one picture of the camera: the scene at a stream time, with the camera's settings of
// the moment applied. Each pin, and the still capture, has its own maker (its own buffers);
// they share the scene and its clock, the tie to the driver and the automatic controls.
#pragma once

#include <cstdint>
#include <vector>

#include "filter/camera_controls.h"
#include "filter/camera_link.h"
#include "filter/picture_processor.h"
#include "filter/scene.h"
#include "filter/scene_clock.h"

namespace glimmercam::filter {

class FrameMaker {
  public:
    FrameMaker(const Scene& scene, SceneClock& clock, CameraLink& link, CameraControls& controls);

    // The picture of frame `frame` at stream time `time`: width * height 32-bit pixels, valid
    // until the next call.
    const std::uint32_t* make(std::int64_t time, std::uint64_t frame);

  private:
    const Scene& scene_;
    SceneClock& clock_;
    CameraLink& link_;
    CameraControls& controls_;
    std::vector<std::uint32_t> picture_;
    PictureProcessor processor_;
};

} // namespace glimmercam::filter
