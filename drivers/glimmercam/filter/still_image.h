// The still image of the capture property: a bitmap (header, then 24-bit rows from the
// bottom) copied out part by part.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace glimmercam::filter {

class StillImage {
  public:
    // Keeps `picture` (width * height 32-bit pixels) as the still image; copying starts again.
    void take(const std::uint32_t* picture, int width, int height);
    bool saved() const;
    // Copies the next part, as much as fits; answers the bytes copied (0 once all were).
    std::uint32_t copyNext(std::uint8_t* buffer, std::uint32_t size);

  private:
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> bytes_;
    std::size_t cursor_ = 0;
};

} // namespace glimmercam::filter
