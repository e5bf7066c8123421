// Where the scene stands in each frame. While the scene runs it is the scene of the frame's
// stream time under the light of that time and frame. Held, it stands where the first frame
// made after the hold found it, under that moment's light without the mains flicker, until it
// runs again; only the frame counter written in the picture goes on. The pins and the still
// capture share one clock, so they all show the same held scene.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "filter/scene.h"

namespace glimmercam::filter {

struct SceneMoment {
    std::int64_t time = 0; // the stream time whose scene is shown
    SceneLight light;
};

class SceneClock {
  public:
    SceneMoment at(std::int64_t time, std::uint64_t frame, bool held);

  private:
    std::mutex mutex_;
    std::optional<std::int64_t> heldAt_;
};

} // namespace glimmercam::filter
