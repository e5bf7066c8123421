/*
 * Draws text into a 32-bit picture with a fixed 5 x 7 bitmap font. Each character is looked up as
 * seven row bitmasks, and each set bit is painted as a scale by scale block, skipping any block
 * that falls outside the picture.
 */
#include "filter/glyphs.h"

#include <array>

namespace glimmercam::filter {
namespace {

// Rows from the top; bit 4 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;

constexpr std::array<Glyph, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
}};
constexpr Glyph kColon = {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00};
constexpr Glyph kPoint = {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C};
constexpr Glyph kHash = {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A};
constexpr Glyph kBlank = {};

// Any character without its own glyph, such as a space or a letter, maps to the empty glyph, so it
// only moves the pen on.
const Glyph& glyphOf(char c) {
    if (c >= '0' && c <= '9') {
        return kDigits[static_cast<std::size_t>(c - '0')];
    }
    switch (c) {
    case ':':
        return kColon;
    case '.':
        return kPoint;
    case '#':
        return kHash;
    default:
        return kBlank;
    }
}

} // namespace

void drawText(std::uint32_t* pixels, int width, int height, int x, int y, int scale,
              std::string_view text, std::uint32_t colour) {
    // Each character takes its five columns plus one blank column, so at scale 2 the pen moves 12
    // pixels per character.
    const int advance = (kGlyphWidth + 1) * scale;
    for (char c : text) {
        const Glyph& glyph = glyphOf(c);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                // 0x10 >> col tests bit 4 for column 0 down to bit 0 for column 4, so each row is
                // read left to right.
                if ((glyph[static_cast<std::size_t>(row)] & (0x10 >> col)) == 0) {
                    continue;
                }
                for (int dy = 0; dy < scale; ++dy) {
                    // Clipping is done per pixel, so x or y may be negative or past the edge and
                    // the visible part still draws.
                    const int py = y + row * scale + dy;
                    if (py < 0 || py >= height) {
                        continue;
                    }
                    for (int dx = 0; dx < scale; ++dx) {
                        const int px = x + col * scale + dx;
                        if (px >= 0 && px < width) {
                            pixels[py * width + px] = colour;
                        }
                    }
                }
            }
        }
        x += advance;
    }
}

} // namespace glimmercam::filter
