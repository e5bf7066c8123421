/*
 * Turns captured frames into packed RGB, three bytes per pixel, for pixel checks. Motion-JPEG goes
 * through TurboJPEG and YUYV through a per-pixel conversion; at and brightest then read the
 * result. hasHuffmanTables scans a JPEG for a DHT marker.
 */
#include "frame_check.h"

#include <algorithm>
#include <linux/videodev2.h>
#include <memory>
#include <turbojpeg.h>

namespace v4l2double::testing {

namespace {

// Clamping before the cast makes out-of-range values saturate at 0 or 255 instead of wrapping.
std::uint8_t channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

} // namespace

std::optional<RgbFrame> RgbFrame::from(std::uint32_t fourcc, std::span<const std::uint8_t> data,
                                       std::uint32_t width, std::uint32_t height) {
    RgbFrame frame;
    frame.width_ = width;
    frame.height_ = height;
    // The product is taken in size_t so that large frames do not overflow 32 bits.
    frame.rgb_.resize(std::size_t{width} * height * 3);
    if (fourcc == V4L2_PIX_FMT_MJPEG) {
        // The deleter destroys the decoder on every return path. A pitch of 0 tells TurboJPEG to
        // pack the rows with no padding.
        std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
        const int failed =
            tjDecompress2(decoder.get(), data.data(), data.size(), frame.rgb_.data(),
                          static_cast<int>(width), 0, static_cast<int>(height), TJPF_RGB, 0);
        if (failed != 0) {
            return std::nullopt;
        }
        return frame;
    }
    // YUYV needs two bytes per pixel; shorter data, such as a cut frame, answers nothing.
    if (data.size() < std::size_t{width} * height * 2) {
        return std::nullopt;
    }
    // BT.601, video range.
    for (std::size_t pixel = 0; pixel < std::size_t{width} * height; ++pixel) {
        // Each four-byte group Y0 U Y1 V holds two pixels. Pixel 5 takes its luma from byte 10 and
        // its chroma from bytes 9 and 11 of the group that starts at byte 8.
        const std::size_t pair = pixel / 2 * 4;
        const double y = 1.164 * (data[pixel * 2] - 16);
        const double u = data[pair + 1] - 128.0;
        const double v = data[pair + 3] - 128.0;
        frame.rgb_[pixel * 3] = channel(y + 1.596 * v);
        frame.rgb_[pixel * 3 + 1] = channel(y - 0.392 * u - 0.813 * v);
        frame.rgb_[pixel * 3 + 2] = channel(y + 2.017 * u);
    }
    return frame;
}

Rgb RgbFrame::at(double x, double y) const {
    // The fractions are truncated, so x=0.5 on a 640-wide frame reads column 320.
    const auto column = static_cast<std::size_t>(x * width_);
    const auto row = static_cast<std::size_t>(y * height_);
    const std::uint8_t* pixel = &rgb_[(row * width_ + column) * 3];
    return {pixel[0], pixel[1], pixel[2]};
}

// The largest single channel value over every pixel of the frame.
int RgbFrame::brightest() const {
    return *std::max_element(rgb_.begin(), rgb_.end());
}

bool hasHuffmanTables(std::span<const std::uint8_t> jpeg) {
    // 0xFF 0xC4 cannot occur in entropy-coded data, where 0xFF is followed by 0 or a restart.
    for (std::size_t at = 0; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC4) {
            return true;
        }
    }
    return false;
}

} // namespace v4l2double::testing
