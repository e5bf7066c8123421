// Looking at delivered frames: to RGB (YUYV converted, Motion-JPEG decoded with the standard
// Huffman tables the frames leave out), one pixel at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace v4l2double::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class RgbFrame {
  public:
    // Nothing when the frame does not decode.
    static std::optional<RgbFrame> from(std::uint32_t fourcc, std::span<const std::uint8_t> data,
                                        std::uint32_t width, std::uint32_t height);
    // At fractions of the width and height.
    Rgb at(double x, double y) const;
    int brightest() const;

  private:
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

bool hasHuffmanTables(std::span<const std::uint8_t> jpeg);

} // namespace v4l2double::testing
