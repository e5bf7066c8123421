/*
 * Writes each frame's bytes into a capture buffer. For YUYV it renders the Picture straight into
 * the buffer. For Motion-JPEG, start must have run for the current size: it encodes each square
 * position and one dark frame once, and write only copies them from the cache keyed by width and
 * height. Damaged frames are cut copies or pseudo-random noise. The error flag in the answer tells
 * whether the camera reports the frame as incomplete.
 */
#include "frame_source.h"

#include <algorithm>
#include <cstring>
#include <linux/videodev2.h>

#include "motion_jpeg.h"

namespace v4l2double {

namespace {

// Writes YUYV black, luma 16 and chroma 128 in turn. An odd last byte is left as it was.
void fillDark(std::uint8_t* out, std::size_t size) {
    for (std::size_t at = 0; at + 1 < size; at += 2) {
        out[at] = 16;
        out[at + 1] = 128;
    }
}

// Deterministic noise that never starts with a JPEG marker.
void fillGarbage(std::uint8_t* out, std::size_t size, std::uint64_t seed) {
    // The seed is spread and forced odd so the xorshift state is never zero, since a zero state
    // stays zero. The same frame number always gives the same bytes.
    std::uint32_t state = static_cast<std::uint32_t>(seed * 2654435761u) | 1;
    for (std::size_t at = 0; at < size; ++at) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out[at] = static_cast<std::uint8_t>(state);
    }
    if (size > 0) {
        // The first byte is forced to a value other than 0xFF, so the data cannot begin with a
        // marker.
        out[0] = 0x5A;
    }
}

std::uint32_t copy(std::uint8_t* out, std::uint32_t capacity, const std::vector<std::uint8_t>& in,
                   std::size_t size) {
    // Copies the least of the wanted size, the source length and the capacity, and answers the
    // count written.
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>({size, in.size(), capacity}));
    std::memcpy(out, in.data(), n);
    return n;
}

} // namespace

// The Picture is built only on first use or when the size changes; otherwise it is reused.
Picture& FrameSource::picture() {
    if (!picture_ || picture_->width() != format_.width || picture_->height() != format_.height) {
        picture_ = std::make_unique<Picture>(format_.width, format_.height);
    }
    return *picture_;
}

void FrameSource::start(const PixelFormat& format) {
    format_ = format;
    // format_ is stored even on the early return. YUYV needs no cache, and a size already encoded
    // is kept, so restarting at that size encodes nothing.
    if (format.fourcc != V4L2_PIX_FMT_MJPEG || encoded_.contains({format.width, format.height})) {
        return;
    }
    Encoded encoded;
    // A scratch buffer of width*height*2 bytes holds each rendered YUYV picture before it is
    // encoded.
    std::vector<std::uint8_t> yuyv(format.sizeImage());
    for (unsigned position = 0; position < kSquarePositions; ++position) {
        picture().render(yuyv.data(), PictureSettings{}, position);
        encoded.scenes.push_back(encodeMotionJpeg(yuyv.data(), format.width, format.height));
    }
    fillDark(yuyv.data(), yuyv.size());
    encoded.dark = encodeMotionJpeg(yuyv.data(), format.width, format.height);
    encoded_[{format.width, format.height}] = std::move(encoded);
}

WrittenFrame FrameSource::write(std::uint8_t* out, std::uint32_t capacity, std::uint64_t frame,
                                FrameKind kind, const PictureSettings& settings) {
    if (format_.fourcc == V4L2_PIX_FMT_MJPEG) {
        const Encoded& encoded = encoded_.at({format_.width, format_.height});
        // The frame number modulo the number of positions picks the scene, so frames k and
        // k+kSquarePositions carry the same bytes.
        const auto& scene = encoded.scenes[frame % kSquarePositions];
        switch (kind) {
        case FrameKind::Scene:
            return {copy(out, capacity, scene, scene.size()), false};
        case FrameKind::Dark:
            return {copy(out, capacity, encoded.dark, encoded.dark.size()), false};
        case FrameKind::Truncated:
            // A cut Motion-JPEG frame keeps its first third and is reported without the error
            // flag, unlike the YUYV case.
            return {copy(out, capacity, scene, scene.size() / 3), false};
        case FrameKind::Garbage: {
            // The noise is a quarter of the scene's length, capped at the capacity.
            const auto size = std::min<std::uint32_t>(capacity, scene.size() / 4);
            fillGarbage(out, size, frame);
            return {size, false};
        }
        }
    }
    const std::uint32_t size = format_.sizeImage();
    // A buffer smaller than one frame gets dark bytes up to its capacity and the error flag.
    if (capacity < size) {
        fillDark(out, capacity); // a queue made for another format: nothing sensible fits
        return {capacity, true};
    }
    switch (kind) {
    case FrameKind::Scene:
        picture().render(out, settings, frame);
        return {size, false};
    case FrameKind::Dark:
        fillDark(out, size);
        return {size, false};
    case FrameKind::Truncated:
        picture().render(out, settings, frame);
        // The whole picture is rendered, but only half its bytes are reported as used, with the
        // error flag set.
        return {size / 2, true};
    case FrameKind::Garbage:
        fillGarbage(out, size, frame);
        return {size, false};
    }
    // Reached only if kind holds a value outside the enumerators; the answer is zero bytes and no
    // error.
    return {};
}

} // namespace v4l2double
