// Putting a picture into a device context pixel for pixel, without a cairo paint: the way a
// video frame shown at its own size reaches the window's image.
#pragma once

#include <cstdint>

#include "win/user.h"

namespace platform::gdi {

// Fills the context's whole area from the top-left of a `width` x `height` picture of 32-bit
// pixels (rows from the top, `width` pixels apart), cut to the context's clip; columns and rows
// of the picture beyond the area are dropped. The pixels land opaque, as a paint would leave
// them. Answers false and changes nothing when it cannot copy 1:1: the image's pixels are not
// the context's logical pixels (a device scale), or the picture is smaller than the area. The
// caller then paints the picture scaled. True also when nothing of the context is visible.
bool copyPicture(HDC dc, const std::uint32_t* pixels, int width, int height);

} // namespace platform::gdi
