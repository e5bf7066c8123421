#include "filter/frame_maker.h"

namespace glimmercam::filter {
namespace {

// A still scene gives the automatic controls nothing to follow: they keep their values, as
// their hold settings do, so that nothing but the registers changes the picture.
CameraSettings automaticsHeld(CameraSettings settings) {
    if (settings.exposure == Exposure::Auto) {
        settings.exposure = Exposure::Hold;
    }
    if (settings.whiteBalance == WhiteBalance::Auto) {
        settings.whiteBalance = WhiteBalance::Hold;
    }
    return settings;
}

} // namespace

FrameMaker::FrameMaker(const Scene& scene, SceneClock& clock, CameraLink& link,
                       CameraControls& controls)
    : scene_(scene), clock_(clock), link_(link), controls_(controls),
      picture_(static_cast<std::size_t>(scene.width()) * scene.height()),
      processor_(scene.width(), scene.height()) {}

const std::uint32_t* FrameMaker::make(std::int64_t time, std::uint64_t frame) {
    // Without its driver the camera shows nothing.
    CameraSettings settings;
    bool held = false;
    if (auto state = link_.read()) {
        settings = state->settings;
        held = state->sceneHeld;
    } else {
        settings.dark = true;
    }
    const SceneMoment moment = clock_.at(time, frame, held);
    const SceneStats stats = scene_.render(moment.time, time, frame, picture_.data());
    const ChannelGains gains =
        controls_.update(held ? automaticsHeld(settings) : settings, moment.light, stats);
    return processor_.apply(settings, gains, picture_.data());
}

} // namespace glimmercam::filter
