// Turns one camera frame (YUYV or MJPEG, any size) into the preview's 320 x 240 picture. The
// picture keeps the frame's aspect ratio by a centred crop to 4:3: the preview is small, and
// bars would take a quarter of a 16:9 frame's picture away. MJPEG is decoded with the JPEG
// library's DCT scaling straight to about the preview's size, as planes, and scaled and
// converted once with libyuv.
#pragma once

#include <cstdint>
#include <vector>

namespace glimmercam::v4l2 {

class FrameDecoder {
  public:
    FrameDecoder(int width, int height);
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder&) = delete;
    FrameDecoder& operator=(const FrameDecoder&) = delete;

    // Decodes into `out` (width * height 32-bit ARGB pixels); false for a frame that cannot be
    // decoded whole (a corrupt or cut-short JPEG, a short YUYV frame), which leaves `out` as it
    // was.
    bool yuyv(const std::uint8_t* data, std::size_t size, int width, int height,
              std::uint32_t* out);
    bool mjpeg(const std::uint8_t* data, std::size_t size, std::uint32_t* out);

  private:
    struct Crop {
        int x, y, width, height;
    };
    Crop cropOf(int width, int height, int align) const;

    const int width_;
    const int height_;
    void* jpeg_ = nullptr; // the TurboJPEG decompressor
    std::vector<std::uint8_t> planes_;
    std::vector<std::uint8_t> small_; // the scaled planes
    std::vector<std::uint32_t> argb_;
};

} // namespace glimmercam::v4l2
