#include "media/frame_converter.h"

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>

#include "platform/media/media_type.h"

namespace platform::media {
namespace {

constexpr int kMaxDimension = 4096;

} // namespace

std::optional<FrameLayout> FrameLayout::of(const AM_MEDIA_TYPE& type) {
    if (type.majortype != MEDIATYPE_Video || !hasVideoInfo(type)) {
        return std::nullopt;
    }
    const auto& header = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
    FrameLayout layout;
    layout.width = header.biWidth;
    layout.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxDimension ||
        layout.height > kMaxDimension) {
        return std::nullopt;
    }
    WORD bits = 0;
    if (type.subtype == MEDIASUBTYPE_YUY2) {
        // Two pixels share their colour: the width must be even. YUV rows run from the top.
        if (layout.width % 2 != 0 || header.biBitCount != 16) {
            return std::nullopt;
        }
        layout.kind = Kind::Yuy2;
        bits = 16;
    } else if (type.subtype == MEDIASUBTYPE_RGB24 && header.biBitCount == 24) {
        layout.kind = Kind::Rgb24;
        layout.bottomUp = header.biHeight > 0;
        bits = 24;
    } else if (type.subtype == MEDIASUBTYPE_RGB32 && header.biBitCount == 32) {
        layout.kind = Kind::Rgb32;
        layout.bottomUp = header.biHeight > 0;
        bits = 32;
    } else {
        return std::nullopt;
    }
    layout.stride = ((static_cast<std::size_t>(layout.width) * bits + 31) / 32) * 4;
    layout.size = layout.stride * static_cast<std::size_t>(layout.height);
    return layout;
}

void FrameConverter::toPixels(const FrameLayout& layout, const BYTE* source,
                              std::uint32_t* target) {
    auto* out = reinterpret_cast<std::uint8_t*>(target);
    const int outStride = layout.width * 4;
    const int stride = static_cast<int>(layout.stride);
    // A negative height makes libyuv read the rows from the bottom up.
    const int rows = layout.bottomUp ? -layout.height : layout.height;
    switch (layout.kind) {
    case FrameLayout::Kind::Yuy2:
        libyuv::YUY2ToARGB(source, stride, out, outStride, layout.width, layout.height);
        break;
    case FrameLayout::Kind::Rgb24:
        libyuv::RGB24ToARGB(source, stride, out, outStride, layout.width, rows);
        break;
    case FrameLayout::Kind::Rgb32:
        libyuv::ARGBCopy(source, stride, out, outStride, layout.width, rows);
        break;
    }
}

void FrameConverter::convert(const FrameLayout& layout, const BYTE* source, std::uint32_t* target,
                             bool mirror) {
    if (!mirror) {
        toPixels(layout, source, target);
        return;
    }
    // One row at a time through a row that stays in the cache: the picture is read and
    // written once, the mirror costing no second pass over memory.
    const auto width = static_cast<std::size_t>(layout.width);
    if (scratch_.size() < width) {
        scratch_.resize(width);
    }
    FrameLayout row = layout;
    row.height = 1;
    row.bottomUp = false;
    row.size = layout.stride;
    auto* out = reinterpret_cast<std::uint8_t*>(target);
    const auto* line = reinterpret_cast<const std::uint8_t*>(scratch_.data());
    for (int y = 0; y < layout.height; ++y) {
        const int from = layout.bottomUp ? layout.height - 1 - y : y;
        toPixels(row, source + static_cast<std::size_t>(from) * layout.stride, scratch_.data());
        libyuv::ARGBMirror(line, layout.width * 4, out + static_cast<std::size_t>(y) * width * 4,
                           layout.width * 4, layout.width, 1);
    }
}

} // namespace platform::media
