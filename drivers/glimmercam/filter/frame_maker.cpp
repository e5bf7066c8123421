#include "filter/frame_maker.h"

#include "platform/clock.h"
#include "v4l2/v4l2_camera.h"

namespace glimmercam::filter {
namespace {

// The mean colour of a picture, from every fourth pixel of every fourth line: enough for the
// automatic controls, at a sixteenth of the cost.
SceneStats measure(const std::uint32_t* pixels, int width, int height) {
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < height; y += 4) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; x += 4) {
            const std::uint32_t p = row[x];
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
            ++n;
        }
    }
    if (n == 0) {
        return {};
    }
    return {static_cast<double>(r) / n, static_cast<double>(g) / n, static_cast<double>(b) / n};
}

// A still scene gives the automatic controls nothing to follow: they keep their values, as
// their hold settings do, so that nothing but the registers changes the picture.
FrameSettings automaticsHeld(FrameSettings settings) {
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
                       CameraControls& controls, CameraControls& liveControls, Frames frames)
    : scene_(scene), clock_(clock), link_(link), controls_(controls), liveControls_(liveControls),
      frames_(frames), picture_(static_cast<std::size_t>(scene.width()) * scene.height()),
      processor_(scene.width(), scene.height()) {}

const std::uint32_t* FrameMaker::make(std::int64_t time, std::uint64_t frame) {
    const auto registers = link_.registers();
    if (auto camera = link_.live()) {
        return makeLive(camera, registers);
    }
    // Without its driver the camera shows nothing.
    FrameSettings settings;
    const bool held = registers && registers->sceneHeld;
    if (registers) {
        settings = FrameSettings::fromRegisters(registers->values, registers->powered);
    } else {
        settings.dark = true;
    }
    const SceneMoment moment = clock_.at(time, frame, held);
    const SceneStats stats = scene_.render(moment.time, time, frame, picture_.data());
    const ChannelGains gains =
        controls_.update(held ? automaticsHeld(settings) : settings, moment.light, stats);
    return processor_.apply(settings, gains, picture_.data());
}

const std::uint32_t* FrameMaker::makeLive(const std::shared_ptr<v4l2::V4l2Camera>& camera,
                                          const std::optional<CameraLink::Registers>& registers) {
    if (lastCamera_.lock() != camera || frames_ == Frames::Newest) {
        lastCamera_ = camera;
        lastSequence_ = 0;
    }
    if (!registers || !registers->powered) {
        // Unplugged, held by another program or switched off: no picture.
        FrameSettings dark;
        dark.dark = true;
        return processor_.apply(dark, {}, picture_.data());
    }
    const std::uint64_t sequence =
        camera->frame(lastSequence_, picture_.data(), platform::clock().nowMs());
    if (sequence == 0) {
        return nullptr;
    }
    lastSequence_ = sequence;
    PictureSettings picture;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = registers->values[i];
    }
    const PictureSettings software = camera->softwarePicture(picture);
    std::uint8_t values[8];
    for (std::size_t i = 0; i < 8; ++i) {
        values[i] = i < software.size() ? software[i] : registers->values[i];
    }
    const FrameSettings settings = FrameSettings::fromRegisters(values, true);
    const SceneStats stats = measure(picture_.data(), scene_.width(), scene_.height());
    const ChannelGains gains = liveControls_.update(settings, SceneLight{}, stats);
    return processor_.apply(settings, gains, picture_.data());
}

} // namespace glimmercam::filter
