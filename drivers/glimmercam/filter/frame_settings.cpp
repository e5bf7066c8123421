/*
 * Unpacks the eight camera register bytes and the power flag into a FrameSettings: registers 0 to
 * 4 are taken as they are, and registers 5 to 7 are split into bit fields.
 */
#include "filter/frame_settings.h"

namespace glimmercam::filter {

FrameSettings FrameSettings::fromRegisters(const std::uint8_t (&r)[8], bool powered) {
    FrameSettings s;
    s.brightness = r[0];
    s.contrast = r[1];
    s.hue = r[2];
    s.color = r[3];
    s.sharpness = r[4];
    s.whiteBalance = static_cast<WhiteBalance>(r[5] & 3);
    s.exposure = static_cast<Exposure>((r[5] >> 2) & 3);
    // Mode 1 is no mode of the camera's; it reads the full frame.
    const int mode = (r[5] >> 4) & 3;
    // Example: r[5] = 0x30 gives mode 3, Interpolated; modes 1 and 2 both give Frame.
    s.pictureMode = mode == 0   ? PictureMode::Field
                    : mode == 3 ? PictureMode::Interpolated
                                : PictureMode::Frame;
    s.mute = (r[5] & 0x40) != 0;
    s.shutter = r[6] & 7;
    s.agc = (r[6] >> 4) & 3;
    s.dark = !powered || (r[7] & 0x01) != 0;
    return s;
}

} // namespace glimmercam::filter
