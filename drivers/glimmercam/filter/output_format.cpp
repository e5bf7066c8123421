/*
 * Checks a requested video media type against the pins' single frame size and two pixel formats,
 * and turns an accepted one back into a media type, a buffer size and converted pixels.
 * OutputFormat::of validates a type and yields the format; mediaType and imageSize describe that
 * format; write converts a 320 x 240 ARGB picture with libyuv.
 */
#include "filter/output_format.h"

#include <libyuv/convert_from_argb.h>

#include "glimmercam/capture_filter.h"

namespace glimmercam::filter {
namespace {

constexpr DWORD kYuy2FourCC = 0x32595559; // 'Y' 'U' 'Y' '2'

} // namespace

std::optional<OutputFormat> OutputFormat::of(const AM_MEDIA_TYPE& type) {
    if (type.majortype != MEDIATYPE_Video || !platform::media::hasVideoInfo(type)) {
        return std::nullopt;
    }
    // hasVideoInfo was checked first, so pbFormat is read as a VIDEOINFOHEADER.
    const auto& info = *reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    const auto& header = info.bmiHeader;
    OutputFormat format;
    if (type.subtype == MEDIASUBTYPE_YUY2) {
        // YUY2 is accepted only with a positive height, so its rows are always written top-down
        // and bottomUp is false.
        if (header.biBitCount != 16 || header.biCompression != kYuy2FourCC ||
            header.biHeight != kFrameHeight) {
            return std::nullopt;
        }
        format.kind = Kind::Yuy2;
        format.bottomUp = false;
    } else if (type.subtype == MEDIASUBTYPE_RGB24) {
        // RGB24 accepts either sign of height: positive means rows stored from the bottom,
        // negative from the top.
        if (header.biBitCount != 24 || header.biCompression != BI_RGB ||
            (header.biHeight != kFrameHeight && header.biHeight != -kFrameHeight)) {
            return std::nullopt;
        }
        format.kind = Kind::Rgb24;
        format.bottomUp = header.biHeight > 0;
    } else {
        return std::nullopt;
    }
    if (header.biWidth != kFrameWidth) {
        return std::nullopt;
    }
    // No interval asks for the fastest.
    if (info.AvgTimePerFrame != 0) {
        // Example: 666666 (15 frames a second) is kept, while 100000 is faster than 30 frames a
        // second and rejects the type.
        if (info.AvgTimePerFrame < kFastestInterval || info.AvgTimePerFrame > kSlowestInterval) {
            return std::nullopt;
        }
        format.frameInterval = info.AvgTimePerFrame;
    }
    return format;
}

platform::media::MediaType OutputFormat::mediaType() const {
    if (kind == Kind::Yuy2) {
        return platform::media::videoMediaType(MEDIASUBTYPE_YUY2, kFrameWidth, kFrameHeight, 16,
                                               kYuy2FourCC, frameInterval);
    }
    return platform::media::videoMediaType(MEDIASUBTYPE_RGB24, kFrameWidth,
                                           bottomUp ? kFrameHeight : -kFrameHeight, 24, BI_RGB,
                                           frameInterval);
}

std::size_t OutputFormat::imageSize() const {
    return platform::media::imageSize(kFrameWidth, kFrameHeight, kind == Kind::Yuy2 ? 16 : 24);
}

std::size_t OutputFormat::write(const std::uint32_t* picture, std::uint8_t* out) const {
    const auto* argb = reinterpret_cast<const std::uint8_t*>(picture);
    if (kind == Kind::Yuy2) {
        // Pitches are in bytes: 4 per source pixel and 2 per YUY2 pixel.
        libyuv::ARGBToYUY2(argb, kFrameWidth * 4, out, kFrameWidth * 2, kFrameWidth, kFrameHeight);
    } else {
        // A negative height reads the picture from the bottom up.
        libyuv::ARGBToRGB24(argb, kFrameWidth * 4, out, kFrameWidth * 3, kFrameWidth,
                            bottomUp ? -kFrameHeight : kFrameHeight);
    }
    return imageSize();
}

} // namespace glimmercam::filter
