// The pixels of each top-level window: one image per window, the size of its window rectangle
// (frame and caption included, since the platform draws its own frame), opaque 32-bit pixels
// 0xAARRGGBB, rows from the top. Every window of the tree paints into its top-level window's
// image; the display backend presents from it and screenshots are taken from it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win/user.h"

namespace platform::display {

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // width * height, stride = width
};

// A copy of the window's current pixels; nothing for a window that is not top-level or has no
// image yet. Safe from any thread.
std::optional<WindowImage> copyWindowImage(HWND topLevel);

} // namespace platform::display
