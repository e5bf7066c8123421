// The formats the camera's pins deliver: YUY2 or RGB24 at 320 x 240, at most 30 frames a
// second, and the writing of a processed picture in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/media/media_type.h"

namespace glimmercam::filter {

struct OutputFormat {
    enum class Kind { Yuy2, Rgb24 };
    Kind kind = Kind::Yuy2;
    bool bottomUp = true;                // RGB24 rows (positive height)
    std::int64_t frameInterval = 333333; // 100 ns units

    friend bool operator==(const OutputFormat&, const OutputFormat&) = default;

    static constexpr std::int64_t kFastestInterval = 333333;   // 30 frames a second
    static constexpr std::int64_t kSlowestInterval = 10000000; // 1 frame a second

    // The format of a media type the pins can deliver, or nothing.
    static std::optional<OutputFormat> of(const AM_MEDIA_TYPE& type);
    platform::media::MediaType mediaType() const;
    std::size_t imageSize() const;
    // Writes a processed picture (320 x 240 32-bit pixels); answers the bytes written.
    std::size_t write(const std::uint32_t* picture, std::uint8_t* out) const;
};

} // namespace glimmercam::filter
