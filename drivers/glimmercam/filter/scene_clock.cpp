#include "filter/scene_clock.h"

namespace glimmercam::filter {

SceneMoment SceneClock::at(std::int64_t time, std::uint64_t frame, bool held) {
    std::lock_guard lock(mutex_);
    if (!held) {
        heldAt_.reset();
        return {time, Scene::lightAt(time, frame)};
    }
    if (!heldAt_) {
        heldAt_ = time;
    }
    SceneLight light = Scene::lightAt(*heldAt_, 0);
    light.flicker = 0;
    return {*heldAt_, light};
}

} // namespace glimmercam::filter
