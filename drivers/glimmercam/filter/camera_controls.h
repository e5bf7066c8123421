// The camera's automatic controls: exposure and white balance follow the light while they are
// automatic, keep their last values on hold, or take fixed settings.
#pragma once

#include <mutex>

#include "filter/frame_settings.h"
#include "filter/scene.h"

namespace glimmercam::filter {

// What the sensor and its colour gains make of the scene's light, per channel.
struct ChannelGains {
    double red = 1;
    double green = 1;
    double blue = 1;
};

class CameraControls {
  public:
    // The gains for a frame lit by `light` whose scene has the mean colour `stats`.
    // Automatic controls move part of the way to their target each frame.
    ChannelGains update(const FrameSettings& settings, const SceneLight& light,
                        const SceneStats& stats);

  private:
    std::mutex mutex_;
    double exposure_ = 1;
    ChannelGains balance_;
};

} // namespace glimmercam::filter
