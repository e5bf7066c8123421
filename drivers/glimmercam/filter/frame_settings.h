// The camera's registers as the picture needs them, read once per frame.
#pragma once

#include <cstdint>

namespace glimmercam::filter {

enum class WhiteBalance { Auto = 0, Indoor = 1, Outdoor = 2, Hold = 3 };
enum class Exposure { Auto = 0, Fixed100 = 1, Manual = 2, Hold = 3 };
enum class PictureMode { Field = 0, Frame = 2, Interpolated = 3 };

struct FrameSettings {
    // Registers 0 to 4, 0 to 255 (the program uses 0 to 63).
    std::uint8_t brightness = 32;
    std::uint8_t contrast = 32;
    std::uint8_t hue = 32;
    std::uint8_t color = 32;
    std::uint8_t sharpness = 24;
    WhiteBalance whiteBalance = WhiteBalance::Auto;
    Exposure exposure = Exposure::Auto;
    PictureMode pictureMode = PictureMode::Frame;
    bool mute = false;
    // Register 6: shutter speed (0 to 7) and automatic gain (0 to 3), used by manual exposure.
    std::uint8_t shutter = 0;
    std::uint8_t agc = 2;
    // No picture: powered off, or the sensor shut down on request (register 7, bit 0).
    bool dark = false;

    // Decodes registers 0 to 7 and the power status.
    static FrameSettings fromRegisters(const std::uint8_t (&registers)[8], bool powered);
};

} // namespace glimmercam::filter
