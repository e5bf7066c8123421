// A small bitmap font for the picture's frame counter and clock: digits, ':', '.', '#', ' '.
#pragma once

#include <cstdint>
#include <string_view>

namespace glimmercam::filter {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// Draws `text` with its top left at (x, y), each font pixel as a `scale` x `scale` block, into
// a picture of 32-bit pixels `width` x `height`; what falls outside is cut off.
void drawText(std::uint32_t* pixels, int width, int height, int x, int y, int scale,
              std::string_view text, std::uint32_t colour);

} // namespace glimmercam::filter
