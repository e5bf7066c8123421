// The camera's format and frame rate, negotiated as a USB video class camera does: an unknown
// pixel format falls back to the first, a size to the nearest the format lists, a rate to the
// nearest the size lists.
#pragma once

#include <cstdint>

#include "profile.h"

namespace v4l2double {

struct PixelFormat {
    std::uint32_t fourcc = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    std::uint32_t bytesPerLine() const;
    std::uint32_t sizeImage() const;
};

class Formats {
  public:
    explicit Formats(const Profile& profile);

    PixelFormat current() const { return current_; }
    std::uint32_t rate() const { return rate_; }
    const FrameSize* frame(const PixelFormat& format) const;

    PixelFormat nearest(std::uint32_t fourcc, std::uint32_t width, std::uint32_t height) const;
    // Takes a format `nearest` answered; keeps the rate nearest the current one.
    void set(const PixelFormat& format);
    // A time per frame of numerator/denominator seconds; answers the rate chosen.
    std::uint32_t setInterval(std::uint32_t numerator, std::uint32_t denominator);

  private:
    const Profile& profile_;
    PixelFormat current_;
    std::uint32_t rate_ = 0;
};

} // namespace v4l2double
