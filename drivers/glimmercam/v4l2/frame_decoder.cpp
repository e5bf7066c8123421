/*
 * Turns one camera frame, either raw YUYV or MJPEG, into a preview-sized 32-bit picture. Each
 * source is cropped centrally to the preview's aspect ratio and box-scaled into `out`, which must
 * hold width_ times height_ pixels. YUYV is split into planes, scaled and converted. MJPEG is
 * decoded at the smallest library reduction that still covers the preview, to planes when its
 * sampling allows and to pixels otherwise. The planes_, argb_ and small_ buffers are reused from
 * frame to frame, and false means a short or damaged frame or no decoder.
 */
#include "v4l2/frame_decoder.h"

#include <algorithm>
#include <turbojpeg.h>

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

namespace glimmercam::v4l2 {
namespace {

// No camera sends larger frames; V4L2 itself caps a side at 8192.
constexpr int kLargestSide = 8192;

// libyuv takes byte pointers, while pictures are held as 32-bit pixels.
std::uint8_t* bytes(std::uint32_t* p) {
    return reinterpret_cast<std::uint8_t*>(p);
}

} // namespace

// small_ holds three bytes per preview pixel, enough for full-size Y, U and V planes in the 4:4:4
// case. jpeg_ stays null if initialisation fails, and mjpeg then refuses every frame.
FrameDecoder::FrameDecoder(int width, int height)
    : width_(width), height_(height), jpeg_(tjInitDecompress()) {
    small_.resize(static_cast<std::size_t>(width) * height * 3);
}

FrameDecoder::~FrameDecoder() {
    if (jpeg_ != nullptr) {
        tjDestroy(jpeg_);
    }
}

// A 1280x720 source with a 640x480 preview is the wider one, since 1280*480 exceeds 720*640. Its
// crop width is 720*640/480 = 960, already even, at x = (1280 - 960) / 2 = 160, and the full 720
// rows are kept. Vertical crops are not aligned.
FrameDecoder::Crop FrameDecoder::cropOf(int width, int height, int align) const {
    // The largest centred part with the preview's aspect ratio, on `align` pixels across.
    Crop c{0, 0, width, height};
    if (static_cast<long>(width) * height_ > static_cast<long>(height) * width_) {
        c.width = static_cast<int>(static_cast<long>(height) * width_ / height_) / align * align;
        c.x = (width - c.width) / 2 / align * align;
    } else {
        c.height = static_cast<int>(static_cast<long>(width) * height_ / width_);
        c.y = (height - c.height) / 2;
    }
    return c;
}

bool FrameDecoder::yuyv(const std::uint8_t* data, std::size_t size, int width, int height,
                        std::uint32_t* out) {
    // YUYV carries two bytes per pixel, so a shorter buffer is refused.
    if (width < 2 || height < 1 || size < static_cast<std::size_t>(width) * height * 2) {
        return false;
    }
    const Crop c = cropOf(width, height, 2);
    // The crop's x is even, so no U/V pair is split.
    const std::uint8_t* source = data + (static_cast<std::size_t>(c.y) * width + c.x) * 2;
    const int stride = width * 2;
    const int outStride = width_ * 4;
    // A crop that already matches the preview converts directly, with no scaling.
    if (c.width == width_ && c.height == height_) {
        libyuv::YUY2ToARGB(source, stride, bytes(out), outStride, width_, height_);
        return true;
    }
    // Split into planes at full size, scale the planes, convert once at the preview's size.
    const std::size_t full = static_cast<std::size_t>(c.width) * c.height;
    // Full-size Y plus U and V at half width each makes twice the luma size.
    planes_.resize(full * 2);
    std::uint8_t* y = planes_.data();
    std::uint8_t* u = y + full;
    std::uint8_t* v = u + full / 2;
    const int halfWidth = (c.width + 1) / 2;
    libyuv::YUY2ToI422(source, stride, y, c.width, u, halfWidth, v, halfWidth, c.width, c.height);
    const std::size_t small = static_cast<std::size_t>(width_) * height_;
    std::uint8_t* sy = small_.data();
    std::uint8_t* su = sy + small;
    std::uint8_t* sv = su + small / 2;
    // The scaled planes go into small_ with half-width chroma.
    libyuv::I422Scale(y, c.width, u, halfWidth, v, halfWidth, c.width, c.height, sy, width_, su,
                      width_ / 2, sv, width_ / 2, width_, height_, libyuv::kFilterBox);
    libyuv::I422ToARGB(sy, width_, su, width_ / 2, sv, width_ / 2, bytes(out), outStride, width_,
                       height_);
    return true;
}

bool FrameDecoder::mjpeg(const std::uint8_t* data, std::size_t size, std::uint32_t* out) {
    if (jpeg_ == nullptr || size < 4) {
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    // The library's decode functions take a non-const buffer; it is only read.
    auto* jpeg = const_cast<unsigned char*>(data);
    const auto length = static_cast<unsigned long>(size);
    if (tjDecompressHeader3(jpeg_, jpeg, length, &width, &height, &subsampling, &colourspace) !=
            0 ||
        width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        return false; // a damaged header must not make us allocate a giant picture
    }
    // The largest reduction whose 4:3 part still covers the picture.
    int count = 0;
    // Picks the smallest-area reduction whose crop still covers the preview. For 1920x1080 and a
    // 640x480 preview, 1/2 gives 960x540 with a 720x540 crop, which covers. 1/4 gives 480x270 with
    // a 360x270 crop, which does not, so 960x540 is used. The full-size 1/1 entry never wins,
    // because its area is not smaller.
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    int scaledWidth = width, scaledHeight = height;
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        // Only 1/2, 1/4 and 1/8: the library has fast reduced transforms for those alone.
        if (f.num != 1) {
            continue;
        }
        const int w = TJSCALED(width, f), h = TJSCALED(height, f);
        const Crop c = cropOf(w, h, 2);
        if (c.width >= width_ && c.height >= height_ && w * h < scaledWidth * scaledHeight) {
            scaledWidth = w;
            scaledHeight = h;
        }
    }
    // These four samplings decode straight into separate planes; every other sampling goes through
    // pixels.
    const bool planar = subsampling == TJSAMP_420 || subsampling == TJSAMP_422 ||
                        subsampling == TJSAMP_444 || subsampling == TJSAMP_GRAY;
    const int outStride = width_ * 4;
    if (!planar) {
        // Other samplings are rare in cameras: decode to pixels and scale those.
        argb_.resize(static_cast<std::size_t>(scaledWidth) * scaledHeight);
        if (tjDecompress2(jpeg_, jpeg, length, bytes(argb_.data()), scaledWidth, scaledWidth * 4,
                          scaledHeight, TJPF_BGRA, TJFLAG_FASTDCT) != 0) {
            return false;
        }
        // Pixels share no chroma, so the crop needs no alignment.
        const Crop c = cropOf(scaledWidth, scaledHeight, 1);
        libyuv::ARGBScale(bytes(argb_.data() + static_cast<std::size_t>(c.y) * scaledWidth + c.x),
                          scaledWidth * 4, c.width, c.height, bytes(out), outStride, width_,
                          height_, libyuv::kFilterBox);
        return true;
    }
    // 4:4:4 keeps full-width chroma; the other planar samplings halve the width, rounding up, and
    // 4:2:0 also halves the height.
    const int chromaWidth = subsampling == TJSAMP_444 ? scaledWidth : (scaledWidth + 1) / 2;
    const int chromaHeight = subsampling == TJSAMP_420 ? (scaledHeight + 1) / 2 : scaledHeight;
    const std::size_t lumaSize = static_cast<std::size_t>(scaledWidth) * scaledHeight;
    const std::size_t chromaSize = static_cast<std::size_t>(chromaWidth) * chromaHeight;
    planes_.resize(lumaSize + 2 * chromaSize);
    unsigned char* planes[3] = {planes_.data(), planes_.data() + lumaSize,
                                planes_.data() + lumaSize + chromaSize};
    int strides[3] = {scaledWidth, chromaWidth, chromaWidth};
    if (tjDecompressToYUVPlanes(jpeg_, jpeg, length, planes, scaledWidth, strides, scaledHeight,
                                TJFLAG_FASTDCT) != 0) {
        // Warnings too: a cut-short frame decodes to a picture with a grey end.
        return false;
    }
    // An even crop x maps onto a whole chroma column unless the sampling is 4:4:4. The crop y is
    // not aligned, so for 4:2:0 the halved row rounds down.
    const Crop c = cropOf(scaledWidth, scaledHeight, subsampling == TJSAMP_444 ? 1 : 2);
    const int cx = subsampling == TJSAMP_444 ? c.x : c.x / 2;
    const int cy = subsampling == TJSAMP_420 ? c.y / 2 : c.y;
    const std::uint8_t* y = planes[0] + static_cast<std::size_t>(c.y) * scaledWidth + c.x;
    const std::uint8_t* u = planes[1] + static_cast<std::size_t>(cy) * chromaWidth + cx;
    const std::uint8_t* v = planes[2] + static_cast<std::size_t>(cy) * chromaWidth + cx;
    const std::size_t small = static_cast<std::size_t>(width_) * height_;
    std::uint8_t* sy = small_.data();
    std::uint8_t* su = sy + small;
    // The V plane starts a full preview plane after U, which leaves room for 4:4:4 chroma within
    // small_'s three planes.
    std::uint8_t* sv = su + small;
    switch (subsampling) {
    // Grey pictures have only a luma plane to scale and convert.
    case TJSAMP_GRAY:
        libyuv::ScalePlane(y, scaledWidth, c.width, c.height, sy, width_, width_, height_,
                           libyuv::kFilterBox);
        libyuv::I400ToARGB(sy, width_, bytes(out), outStride, width_, height_);
        break;
    case TJSAMP_420:
        libyuv::I420Scale(y, scaledWidth, u, chromaWidth, v, chromaWidth, c.width, c.height, sy,
                          width_, su, width_ / 2, sv, width_ / 2, width_, height_,
                          libyuv::kFilterBox);
        libyuv::I420ToARGB(sy, width_, su, width_ / 2, sv, width_ / 2, bytes(out), outStride,
                           width_, height_);
        break;
    case TJSAMP_422:
        libyuv::I422Scale(y, scaledWidth, u, chromaWidth, v, chromaWidth, c.width, c.height, sy,
                          width_, su, width_ / 2, sv, width_ / 2, width_, height_,
                          libyuv::kFilterBox);
        libyuv::I422ToARGB(sy, width_, su, width_ / 2, sv, width_ / 2, bytes(out), outStride,
                           width_, height_);
        break;
    // Only 4:4:4 reaches this, since just four samplings count as planar.
    default: // 4:4:4
        libyuv::I444Scale(y, scaledWidth, u, chromaWidth, v, chromaWidth, c.width, c.height, sy,
                          width_, su, width_, sv, width_, width_, height_, libyuv::kFilterBox);
        libyuv::I444ToARGB(sy, width_, su, width_, sv, width_, bytes(out), outStride, width_,
                           height_);
        break;
    }
    return true;
}

} // namespace glimmercam::v4l2
