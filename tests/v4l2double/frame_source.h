// What the camera writes into a buffer for each frame: the scene in the stream's format, dark
// frames while it wakes up, and the damaged frames a test asks for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "formats.h"
#include "picture.h"

namespace v4l2double {

enum class FrameKind {
    Scene,
    Dark,      // the first frames after the stream starts
    Truncated, // cut short
    Garbage,   // not a picture at all
};

struct WrittenFrame {
    std::uint32_t bytesUsed = 0;
    bool error = false; // the camera knows the frame is incomplete
};

class FrameSource {
  public:
    // At the start of a stream: a compressed stream encodes its few frames here, once per size,
    // not at every frame.
    void start(const PixelFormat& format);
    WrittenFrame write(std::uint8_t* out, std::uint32_t capacity, std::uint64_t frame,
                       FrameKind kind, const PictureSettings& settings);

  private:
    struct Encoded {
        std::vector<std::vector<std::uint8_t>> scenes; // one per square position
        std::vector<std::uint8_t> dark;
    };
    Picture& picture();

    PixelFormat format_;
    std::unique_ptr<Picture> picture_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Encoded> encoded_;
};

} // namespace v4l2double
