// Applies the camera's settings to a picture of the scene: the picture mode (field, frame,
// interpolated frame), mute and power, the colour plan (gains, contrast, brightness, hue,
// colour), and sharpness (softened below 24, sharpened above, by an unsharp mask). All pixel
// work is libyuv's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "filter/camera_controls.h"
#include "filter/frame_settings.h"

namespace glimmercam::filter {

class PictureProcessor {
  public:
    // The sharpness value that leaves the picture as it is (the camera's factory value).
    static constexpr int kNeutralSharpness = 24;
    // The top of the program's sharpness slider: the full unsharp mask, which larger register
    // values do not go beyond.
    static constexpr int kFullSharpness = 63;

    PictureProcessor(int width, int height);

    // Processes the picture in `frame` (width * height pixels, which it may change) and
    // answers where the result is: `frame` or a buffer of the processor's, valid until the
    // next call.
    const std::uint32_t* apply(const FrameSettings& settings, const ChannelGains& gains,
                               std::uint32_t* frame);

  private:
    std::uint32_t* spare(const std::uint32_t* notThis, const std::uint32_t* norThis = nullptr);
    std::uint32_t* pictureMode(PictureMode mode, std::uint32_t* current);
    std::uint32_t* colour(const FrameSettings& settings, const ChannelGains& gains,
                          std::uint32_t* current);
    std::uint32_t* sharpness(int sharpness, std::uint32_t* current);
    // A 3 x 3 binomial blur ([1 2 1] across, then down) of `source` into `out`, through `work`.
    void blur(const std::uint32_t* source, std::uint32_t* out, std::uint32_t* work);

    int width_;
    int height_;
    int stride_;
    // Every pass writes its whole output before anything reads it, so the buffers start
    // unwritten: a buffer the settings never need takes no memory.
    std::unique_ptr<std::uint32_t[]> buffers_[4];
};

} // namespace glimmercam::filter
