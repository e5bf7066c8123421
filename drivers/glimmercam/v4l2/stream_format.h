// The camera's format nearest the preview: YUYV at 320 x 240 or 640 x 480 first (no decoding),
// otherwise MJPEG at the smallest size that covers the preview, otherwise the smallest YUYV
// that does.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "v4l2/device.h"

namespace glimmercam::v4l2 {

struct FrameFormat {
    std::uint32_t pixelFormat = 0; // V4L2_PIX_FMT_YUYV or V4L2_PIX_FMT_MJPEG
    int width = 0;
    int height = 0;

    friend bool operator==(const FrameFormat&, const FrameFormat&) = default;
};

// What the camera offers, as its enumeration lists it (YUYV and MJPEG only; a stepwise size
// range is taken at its two ends).
std::vector<FrameFormat> offeredFormats(const Device& device);
std::optional<FrameFormat> chooseFormat(const std::vector<FrameFormat>& offered, int width,
                                        int height);

} // namespace glimmercam::v4l2
