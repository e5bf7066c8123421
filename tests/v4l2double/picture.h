// The scene in front of the camera, as YUYV (BT.601 video range): a red, a green and a blue
// patch across the top two fifths, five grey levels below them, a grey ramp from black to white
// across the bottom three tenths, and a small white square that moves along the top of the red
// patch, one of eight positions a frame. Brightness, contrast, saturation and hue act on it as
// simple per-pixel maths, relative to each control's default.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace v4l2double {

class Controls;

struct PictureSettings {
    double brightness = 0; // added to luma
    double contrast = 1;   // luma gain about mid grey
    double saturation = 1; // chroma gain
    double hue = 0;        // chroma rotation, radians
    bool operator==(const PictureSettings&) const = default;
};

PictureSettings pictureSettings(const Controls& controls);

constexpr unsigned kSquarePositions = 8;

class Picture {
  public:
    Picture(std::uint32_t width, std::uint32_t height);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // Writes width * height * 2 bytes: the scene as the settings make it, the square at the
    // position of `frame`.
    void render(std::uint8_t* out, const PictureSettings& settings, std::uint64_t frame);

  private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint8_t> scene_;
    std::vector<std::uint8_t> adjusted_; // scene_ under adjustedFor_
    std::optional<PictureSettings> adjustedFor_;
};

} // namespace v4l2double
