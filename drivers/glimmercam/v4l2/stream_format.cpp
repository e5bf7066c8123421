/*
 * Lists the camera's YUYV and MJPEG sizes through the V4L2 enumeration ioctls, and picks one of
 * them for a preview size. offeredFormats feeds chooseFormat, which prefers sizes that need no
 * decoding or scaling and falls back step by step.
 */
#include "v4l2/stream_format.h"

#include <algorithm>

namespace glimmercam::v4l2 {
namespace {

// Bounds the enumeration of a camera that would list without end.
constexpr std::uint32_t kMaxEntries = 64;

} // namespace

std::vector<FrameFormat> offeredFormats(const Device& device) {
    std::vector<FrameFormat> out;
    for (std::uint32_t i = 0; i < kMaxEntries; ++i) {
        v4l2_fmtdesc desc{};
        desc.index = i;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // A failing ioctl, normally EINVAL past the last index, ends the list.
        if (device.ioctl(VIDIOC_ENUM_FMT, &desc) != 0) {
            break;
        }
        if (desc.pixelformat != V4L2_PIX_FMT_YUYV && desc.pixelformat != V4L2_PIX_FMT_MJPEG) {
            continue;
        }
        // kMaxEntries bounds the size enumeration too, at most 64 sizes per format.
        for (std::uint32_t j = 0; j < kMaxEntries; ++j) {
            v4l2_frmsizeenum size{};
            size.index = j;
            size.pixel_format = desc.pixelformat;
            if (device.ioctl(VIDIOC_ENUM_FRAMESIZES, &size) != 0) {
                break;
            }
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                out.push_back({desc.pixelformat, static_cast<int>(size.discrete.width),
                               static_cast<int>(size.discrete.height)});
                continue;
            }
            // Any non-discrete size is a range given by its first entry, so only its two ends are
            // kept and the size loop stops.
            out.push_back({desc.pixelformat, static_cast<int>(size.stepwise.min_width),
                           static_cast<int>(size.stepwise.min_height)});
            out.push_back({desc.pixelformat, static_cast<int>(size.stepwise.max_width),
                           static_cast<int>(size.stepwise.max_height)});
            break;
        }
    }
    return out;
}

std::optional<FrameFormat> chooseFormat(const std::vector<FrameFormat>& offered, int width,
                                        int height) {
    const auto has = [&](std::uint32_t format, int w, int h) {
        return std::find(offered.begin(), offered.end(), FrameFormat{format, w, h}) !=
               offered.end();
    };
    // For a 320 x 240 preview this tries YUYV 320 x 240, then YUYV 640 x 480, an exact double.
    for (const auto& [w, h] : {std::pair{width, height}, std::pair{width * 2, height * 2}}) {
        if (has(V4L2_PIX_FMT_YUYV, w, h)) {
            return FrameFormat{V4L2_PIX_FMT_YUYV, w, h};
        }
    }
    // The smallest that covers the preview, MJPEG before YUYV.
    for (const std::uint32_t format : {V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV}) {
        std::optional<FrameFormat> best;
        for (const auto& f : offered) {
            // Only sizes that cover the preview in both directions count. For 320 x 240, MJPEG 352
            // x 288 counts and 400 x 200 does not.
            if (f.pixelFormat != format || f.width < width || f.height < height) {
                continue;
            }
            // Ties on area keep the first one listed.
            if (!best || f.width * f.height < best->width * best->height) {
                best = f;
            }
        }
        if (best) {
            return best;
        }
    }
    // A camera smaller than the preview: its largest picture, scaled up.
    std::optional<FrameFormat> largest;
    // An empty list leaves largest empty, so the answer is std::nullopt.
    for (const auto& f : offered) {
        if (!largest || f.width * f.height > largest->width * largest->height) {
            largest = f;
        }
    }
    return largest;
}

} // namespace glimmercam::v4l2
