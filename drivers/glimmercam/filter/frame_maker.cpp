#include "filter/frame_maker.h"

namespace glimmercam::filter {

FrameMaker::FrameMaker(const Scene& scene, CameraLink& link, CameraControls& controls)
    : scene_(scene), link_(link), controls_(controls),
      picture_(static_cast<std::size_t>(scene.width()) * scene.height()),
      processor_(scene.width(), scene.height()) {}

const std::uint32_t* FrameMaker::make(std::int64_t time, std::uint64_t frame) {
    // Without its driver the camera shows nothing.
    CameraSettings settings;
    if (auto read = link_.read()) {
        settings = *read;
    } else {
        settings.dark = true;
    }
    const SceneStats stats = scene_.render(time, frame, picture_.data());
    const ChannelGains gains = controls_.update(settings, Scene::lightAt(time, frame), stats);
    return processor_.apply(settings, gains, picture_.data());
}

} // namespace glimmercam::filter
