/*
 * Encodes a YUYV picture as Motion-JPEG. The packed samples are split into full-range Y, Cb and Cr
 * planes, TurboJPEG compresses them as 4:2:2 at quality 80, and withoutHuffmanTables then removes
 * the DHT segments. withoutHuffmanTables walks the marker segments from start-of-image up to the
 * start of scan and copies everything else unchanged.
 */
#include "motion_jpeg.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <turbojpeg.h>

namespace v4l2double {

namespace {

struct EncoderDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct BufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// JPEG (JFIF) samples are full range; the camera's picture is video range.
std::uint8_t fullRangeLuma(std::uint8_t y) {
    // Maps video-range luma 16..235 onto 0..255: 126 becomes 110*255/219 = 128. Integer division
    // truncates, and results below 0 or above 255 are clamped.
    return static_cast<std::uint8_t>(std::clamp((y - 16) * 255 / 219, 0, 255));
}
std::uint8_t fullRangeChroma(std::uint8_t c) {
    // Maps video-range chroma 16..240, centred on 128, onto 0..255: 240 becomes 128+112*255/224 =
    // 255.
    return static_cast<std::uint8_t>(std::clamp(128 + (c - 128) * 255 / 224, 0, 255));
}

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kHuffmanTable = 0xC4;

} // namespace

std::vector<std::uint8_t> encodeMotionJpeg(const std::uint8_t* yuyv, std::uint32_t width,
                                           std::uint32_t height) {
    // Each pair of pixels shares one Cb and one Cr, so the chroma planes hold half the pixel count
    // and their strides are width/2.
    const std::size_t pixels = std::size_t{width} * height;
    std::vector<std::uint8_t> luma(pixels);
    std::vector<std::uint8_t> blue(pixels / 2);
    std::vector<std::uint8_t> red(pixels / 2);
    // Each four-byte group reads Y0 Cb Y1 Cr.
    for (std::size_t pair = 0; pair < pixels / 2; ++pair) {
        const std::uint8_t* in = yuyv + pair * 4;
        luma[pair * 2] = fullRangeLuma(in[0]);
        luma[pair * 2 + 1] = fullRangeLuma(in[2]);
        blue[pair] = fullRangeChroma(in[1]);
        red[pair] = fullRangeChroma(in[3]);
    }
    std::unique_ptr<void, EncoderDeleter> encoder(tjInitCompress());
    if (!encoder) {
        throw std::runtime_error("TurboJPEG: cannot create an encoder");
    }
    const unsigned char* planes[] = {luma.data(), blue.data(), red.data()};
    const int strides[] = {static_cast<int>(width), static_cast<int>(width / 2),
                           static_cast<int>(width / 2)};
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const int failed =
        tjCompressFromYUVPlanes(encoder.get(), planes, static_cast<int>(width), strides,
                                static_cast<int>(height), TJSAMP_422, &output, &size, 80, 0);
    // The output is owned right after the call, so tjFree runs on the throw path too.
    std::unique_ptr<unsigned char, BufferDeleter> owned(output);
    if (failed != 0) {
        throw std::runtime_error(std::string("TurboJPEG: ") + tjGetErrorStr2(encoder.get()));
    }
    // The bytes are copied into the returned vector before owned frees them.
    return withoutHuffmanTables({output, size});
}

std::vector<std::uint8_t> withoutHuffmanTables(std::span<const std::uint8_t> jpeg) {
    // Data shorter than 4 bytes, or not starting with start-of-image (FF D8), is returned as a
    // copy.
    if (jpeg.size() < 4 || jpeg[0] != kMarker || jpeg[1] != 0xD8) {
        return {jpeg.begin(), jpeg.end()};
    }
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    std::size_t at = 2;
    // Marker segments up to the start of scan, each with a two-byte length that counts itself.
    while (at + 4 <= jpeg.size() && jpeg[at] == kMarker && jpeg[at + 1] != kStartOfScan) {
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        // The length counts its own two bytes but not the marker, hence at+2+length; a length
        // running past the data is clamped to its end. FF C4 00 1F at offset 20 ends at 53.
        const std::size_t end = std::min(at + 2 + length, jpeg.size());
        if (jpeg[at + 1] != kHuffmanTable) {
            out.insert(out.end(), jpeg.begin() + at, jpeg.begin() + end);
        }
        at = end;
    }
    // Everything from where the walk stopped, normally the start of scan, is copied unchanged, so
    // a DHT segment after that point is kept.
    out.insert(out.end(), jpeg.begin() + at, jpeg.end());
    return out;
}

} // namespace v4l2double
