// Turns one video picture of a supported format into the renderer's 32-bit pixels, mirrored
// when the overlay flips the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win/media.h"

namespace platform::media {

struct FrameLayout {
    enum class Kind { Yuy2, Rgb24, Rgb32 };
    Kind kind = Kind::Yuy2;
    int width = 0;
    int height = 0;         // rows of the picture
    bool bottomUp = false;  // RGB pictures with a positive height
    std::size_t stride = 0; // bytes per row of the source
    std::size_t size = 0;   // bytes of one picture

    // The layout of a media type the renderer can show, or nothing.
    static std::optional<FrameLayout> of(const AM_MEDIA_TYPE& type);
};

class FrameConverter {
  public:
    // Writes width * height pixels into `target` (rows width * 4 bytes apart, from the top).
    void convert(const FrameLayout& layout, const BYTE* source, std::uint32_t* target, bool mirror);

  private:
    void toPixels(const FrameLayout& layout, const BYTE* source, std::uint32_t* target);
    std::vector<std::uint32_t> scratch_;
};

} // namespace platform::media
