/*
 * Negotiates the camera's format and rate against the lists in its profile. nearest picks the
 * listed size whose area differs least from the one asked for. set stores a format only when frame
 * finds it listed, then moves the rate to the listed one nearest the old rate. setInterval moves
 * the rate to the one nearest the asked interval among those the current size lists. profile_ is
 * held by reference, so the profile must outlive this object.
 */
#include "formats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <linux/videodev2.h>

namespace v4l2double {

// YUYV packs two bytes per pixel, so a width of 640 gives 1280; every other fourcc reports 0.
std::uint32_t PixelFormat::bytesPerLine() const {
    return fourcc == V4L2_PIX_FMT_YUYV ? width * 2 : 0; // compressed formats have no lines
}

// For 1920x1080 this gives 4147200, whichever fourcc is stored.
std::uint32_t PixelFormat::sizeImage() const {
    // A compressed frame is never larger than the camera's largest uncompressed one.
    return width * height * 2;
}

namespace {

// Turns frames per second into seconds per frame, so rates can be compared with an asked interval.
double seconds(std::uint32_t rate) {
    return 1.0 / rate;
}

// The comparison is done in seconds, not in frames per second. For an ask of 1/16 s (0.0625), 15
// fps (0.0667) is 0.0042 away and 30 fps (0.0333) is 0.029 away, so 15 wins. The strict < keeps
// the earlier-listed rate on a tie. An infinite interval picks the slowest rate listed.
std::uint32_t nearestRate(const FrameSize& frame, double interval) {
    if (std::isinf(interval)) {
        return *std::min_element(frame.rates.begin(), frame.rates.end());
    }
    std::uint32_t best = frame.rates.front();
    for (std::uint32_t rate : frame.rates) {
        if (std::abs(seconds(rate) - interval) < std::abs(seconds(best) - interval)) {
            best = rate;
        }
    }
    return best;
}

} // namespace

Formats::Formats(const Profile& profile) : profile_(profile) {
    if (!profile.formats.empty()) {
        const FormatSpec& first = profile.formats.front();
        current_ = {first.fourcc, first.sizes.front().width, first.sizes.front().height};
        rate_ = first.sizes.front().rates.front();
    }
}

const FrameSize* Formats::frame(const PixelFormat& format) const {
    const FormatSpec* spec = profile_.format(format.fourcc);
    if (spec == nullptr) {
        return nullptr;
    }
    for (const FrameSize& size : spec->sizes) {
        if (size.width == format.width && size.height == format.height) {
            return &size;
        }
    }
    return nullptr;
}

// The distance is measured in area. For an ask of 700x500, a listed 640x480 overlaps it by 307200,
// giving 350000+307200-614400 = 42800; an 800x600 overlaps it by 350000, giving 130000, so 640x480
// wins. On a tie the first size listed is kept, and the 64-bit products cannot overflow.
PixelFormat Formats::nearest(std::uint32_t fourcc, std::uint32_t width,
                             std::uint32_t height) const {
    const FormatSpec* spec = profile_.format(fourcc);
    if (spec == nullptr) {
        // An unknown fourcc falls back to the first format, and the asked size is still used to
        // choose among that format's sizes.
        spec = &profile_.formats.front();
    }
    // The distance of two rectangles laid over each other at one corner: the area that only
    // one of them covers.
    const FrameSize* best = nullptr;
    std::uint64_t bestDistance = std::numeric_limits<std::uint64_t>::max();
    for (const FrameSize& size : spec->sizes) {
        const std::uint64_t overlap =
            std::uint64_t{std::min(width, size.width)} * std::min(height, size.height);
        const std::uint64_t distance =
            std::uint64_t{width} * height + std::uint64_t{size.width} * size.height - 2 * overlap;
        if (distance < bestDistance) {
            best = &size;
            bestDistance = distance;
        }
    }
    return {spec->fourcc, best->width, best->height};
}

void Formats::set(const PixelFormat& format) {
    const FrameSize* size = frame(format);
    if (size == nullptr) {
        return;
    }
    current_ = format;
    // The old rate carries over to the new size: at 30 fps, moving to a size that lists only 5 fps
    // leaves the rate at 5.
    rate_ = nearestRate(*size, seconds(rate_));
}

std::uint32_t Formats::setInterval(std::uint32_t numerator, std::uint32_t denominator) {
    const FrameSize* size = frame(current_);
    if (size == nullptr) {
        return rate_;
    }
    // A zero denominator is read as an infinite interval, which nearestRate answers with the
    // slowest rate.
    const double interval = denominator == 0 ? std::numeric_limits<double>::infinity()
                                             : static_cast<double>(numerator) / denominator;
    rate_ = nearestRate(*size, interval);
    return rate_;
}

} // namespace v4l2double
