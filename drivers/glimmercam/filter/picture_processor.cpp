#include "filter/picture_processor.h"

#include <algorithm>
#include <cstring>

#include <libyuv/planar_functions.h>

#include "filter/colour_plan.h"

namespace glimmercam::filter {
namespace {

std::uint8_t* bytes(std::uint32_t* p) {
    return reinterpret_cast<std::uint8_t*>(p);
}
const std::uint8_t* bytes(const std::uint32_t* p) {
    return reinterpret_cast<const std::uint8_t*>(p);
}

} // namespace

PictureProcessor::PictureProcessor(int width, int height)
    : width_(width), height_(height), stride_(width * 4) {
    for (auto& buffer : buffers_) {
        buffer = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(width) *
                                                                 height);
    }
}

std::uint32_t* PictureProcessor::spare(const std::uint32_t* notThis, const std::uint32_t* norThis) {
    for (auto& buffer : buffers_) {
        if (buffer.get() != notThis && buffer.get() != norThis) {
            return buffer.get();
        }
    }
    return nullptr; // four buffers, at most two in use: not reached
}

std::uint32_t* PictureProcessor::pictureMode(PictureMode mode, std::uint32_t* current) {
    if (mode == PictureMode::Field) {
        // One field only: every line shows twice.
        for (int y = 1; y < height_; y += 2) {
            std::memcpy(current + static_cast<std::size_t>(y) * width_,
                        current + static_cast<std::size_t>(y - 1) * width_,
                        static_cast<std::size_t>(stride_));
        }
        return current;
    }
    if (mode == PictureMode::Interpolated) {
        // Each line is the mean of itself and the next: the frame is smoothed down its height.
        std::uint32_t* out = spare(current);
        libyuv::ARGBInterpolate(bytes(current), stride_, bytes(current) + stride_, stride_,
                                bytes(out), stride_, width_, height_ - 1, 128);
        std::memcpy(out + static_cast<std::size_t>(height_ - 1) * width_,
                    current + static_cast<std::size_t>(height_ - 1) * width_,
                    static_cast<std::size_t>(stride_));
        return out;
    }
    return current;
}

std::uint32_t* PictureProcessor::colour(const FrameSettings& settings, const ChannelGains& gains,
                                        std::uint32_t* current) {
    const ColourPlan plan = ColourPlan::of(ColourAdjustment::of(settings, gains));
    // In place: each pixel depends on itself only, and writing where the pass has just read
    // keeps a fourth picture out of the cache on every frame.
    for (int i = 0; i < plan.count; ++i) {
        const ColourPass& pass = plan.passes[static_cast<std::size_t>(i)];
        if (pass.kind == ColourPass::Kind::Polynomial) {
            libyuv::ARGBPolynomial(bytes(current), stride_, bytes(current), stride_,
                                   pass.polynomial.data(), width_, height_);
        } else {
            libyuv::ARGBColorMatrix(bytes(current), stride_, bytes(current), stride_,
                                    pass.matrix.data(), width_, height_);
        }
    }
    return current;
}

void PictureProcessor::blur(const std::uint32_t* source, std::uint32_t* out, std::uint32_t* work) {
    const std::size_t w = static_cast<std::size_t>(width_);
    // Across: each pixel's two neighbours, averaged (an edge pixel has only one); then the mean
    // with the pixel itself.
    libyuv::ARGBInterpolate(bytes(source), stride_, bytes(source + 2), stride_, bytes(work + 1),
                            stride_, width_ - 2, height_, 128);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
        work[y * w] = source[y * w + 1];
        work[y * w + w - 1] = source[y * w + w - 2];
    }
    libyuv::ARGBInterpolate(bytes(source), stride_, bytes(work), stride_, bytes(out), stride_,
                            width_, height_, 128);
    // Down, the same with the lines above and below.
    libyuv::ARGBInterpolate(bytes(out), stride_, bytes(out + 2 * w), stride_, bytes(work + w),
                            stride_, width_, height_ - 2, 128);
    std::memcpy(work, out + w, w * 4);
    std::memcpy(work + (height_ - 1) * w, out + (height_ - 2) * w, w * 4);
    libyuv::ARGBInterpolate(bytes(out), stride_, bytes(work), stride_, bytes(out), stride_, width_,
                            height_, 128);
}

std::uint32_t* PictureProcessor::sharpness(int sharpness, std::uint32_t* current) {
    if (sharpness == kNeutralSharpness) {
        return current;
    }
    std::uint32_t* blurred = spare(current);
    std::uint32_t* out = spare(current, blurred);
    blur(current, blurred, out);
    if (sharpness < kNeutralSharpness) {
        // Part of the way to the blurred picture.
        const int amount = std::min(255, (kNeutralSharpness - sharpness) * 256 / kNeutralSharpness);
        libyuv::ARGBInterpolate(bytes(current), stride_, bytes(blurred), stride_, bytes(out),
                                stride_, width_, height_, amount);
        return out;
    }
    // Unsharp mask: the picture plus what blurring takes from it, as two saturated halves.
    std::uint32_t* lost = out;
    libyuv::ARGBSubtract(bytes(current), stride_, bytes(blurred), stride_, bytes(lost), stride_,
                         width_, height_);
    std::uint32_t* gained = nullptr;
    for (auto& buffer : buffers_) {
        if (buffer.get() != current && buffer.get() != blurred && buffer.get() != lost) {
            gained = buffer.get();
            break;
        }
    }
    libyuv::ARGBSubtract(bytes(blurred), stride_, bytes(current), stride_, bytes(gained), stride_,
                         width_, height_);
    // The blurred picture is not needed any more: the sharpened one goes there.
    libyuv::ARGBAdd(bytes(current), stride_, bytes(lost), stride_, bytes(blurred), stride_, width_,
                    height_);
    libyuv::ARGBSubtract(bytes(blurred), stride_, bytes(gained), stride_, bytes(blurred), stride_,
                         width_, height_);
    // Mixed in over the slider's range above the neutral value.
    const int amount =
        std::min(256, (sharpness - kNeutralSharpness) * 256 / (kFullSharpness - kNeutralSharpness));
    if (amount >= 256) {
        return blurred;
    }
    libyuv::ARGBInterpolate(bytes(current), stride_, bytes(blurred), stride_, bytes(lost), stride_,
                            width_, height_, amount);
    return lost;
}

const std::uint32_t* PictureProcessor::apply(const FrameSettings& settings,
                                             const ChannelGains& gains, std::uint32_t* frame) {
    if (settings.dark || settings.mute) {
        libyuv::ARGBRect(bytes(frame), stride_, 0, 0, width_, height_, 0xFF000000u);
        return frame;
    }
    std::uint32_t* current = pictureMode(settings.pictureMode, frame);
    current = colour(settings, gains, current);
    return sharpness(settings.sharpness, current);
}

} // namespace glimmercam::filter
