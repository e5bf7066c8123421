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

// Memory that a window's image can live in so that the display sends from it without a copy
// (a segment shared with the X server): width * height pixels, rows width * 4 bytes apart. Given
// back by destroying it, from any thread.
class ImageMemory {
  public:
    virtual ~ImageMemory() = default;
    virtual std::uint32_t* pixels() = 0;
};

// The window's pixels in place, for the display to send from without a copy.
struct WindowImageView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes from one row to the next
};

// Calls `use(context, view)` with the image locked, so nothing draws while it reads; answers
// false (without calling) when the window has no image. `use` must take no other lock that a
// drawing thread may hold. Safe from any thread.
bool readWindowImage(HWND topLevel, void (*use)(void* context, const WindowImageView& view),
                     void* context);

template <class Use> bool readWindowImage(HWND topLevel, Use&& use) {
    return readWindowImage(
        topLevel,
        [](void* context, const WindowImageView& view) { (*static_cast<Use*>(context))(view); },
        &use);
}

} // namespace platform::display
