/*
 * Drives a V4L2 capture stream with memory-mapped buffers. start() runs setUp(), which picks a
 * YUYV or MJPEG format, asks for a frame rate, maps and queues the buffers and turns streaming on;
 * if any step fails, release() tears down whatever was built. Each pump() call starts the stream
 * if needed and takes every ready buffer without waiting. It hands all but the newest straight
 * back and decodes the newest into picture_ through decoder_, unless that frame is one of the
 * first settling frames. After kStallMs without a frame the stream is restarted once; restarted_
 * remembers this until a frame decodes, so a second stall fails.
 */
#include "v4l2/frame_stream.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>

#include "platform/debug.h"
#include "v4l2/kernel_calls.h"

namespace glimmercam::v4l2 {
namespace {

constexpr const char* kChannel = "v4l2";
constexpr std::uint32_t kWantedFps = 30;

} // namespace

// picture_ starts as opaque black ARGB, so picture() has something to show before the first frame
// decodes.
FrameStream::FrameStream(const Device& device, int width, int height)
    : device_(device), width_(width), height_(height), decoder_(width, height),
      picture_(static_cast<std::size_t>(width) * height, 0xFF000000u) {}

// device_ is a reference that must outlive this stream, because the teardown still calls ioctl on
// it.
FrameStream::~FrameStream() {
    stop();
}

int FrameStream::setUp() {
    // chooseFormat picks among the formats the device offers for the preview size; an empty result
    // means none of them is usable.
    const auto chosen = chooseFormat(offeredFormats(device_), width_, height_);
    if (!chosen) {
        VISTREL_DEBUG(kChannel, "%s: no YUYV or MJPEG format", device_.path().c_str());
        return EINVAL;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.pixelformat = chosen->pixelFormat;
    format.fmt.pix.width = static_cast<std::uint32_t>(chosen->width);
    format.fmt.pix.height = static_cast<std::uint32_t>(chosen->height);
    format.fmt.pix.field = V4L2_FIELD_NONE;
    // Device::ioctl returns an error number rather than -1, and setUp() passes it unchanged to
    // start().
    if (const int error = device_.ioctl(VIDIOC_S_FMT, &format); error != 0) {
        VISTREL_DEBUG(kChannel, "%s: VIDIOC_S_FMT failed: %s", device_.path().c_str(),
                      std::strerror(error));
        return error;
    }
    // The camera may have chosen otherwise: take what it says.
    format_ = {format.fmt.pix.pixelformat, static_cast<int>(format.fmt.pix.width),
               static_cast<int>(format.fmt.pix.height)};
    // A driver that swaps in another pixel format cannot be shown: decode() handles MJPEG and
    // treats every other format as YUYV.
    if (format_.pixelFormat != V4L2_PIX_FMT_YUYV && format_.pixelFormat != V4L2_PIX_FMT_MJPEG) {
        return EINVAL;
    }

    // The rate may be refused or rounded; the stream runs at whatever the camera keeps.
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // timeperframe is seconds per frame as a fraction, so {1, 30} asks for 30 fps; the driver
    // writes back the interval it kept.
    parm.parm.capture.timeperframe = {1, kWantedFps};
    if (const int error = device_.ioctl(VIDIOC_S_PARM, &parm); error != 0) {
        VISTREL_DEBUG(kChannel, "%s: VIDIOC_S_PARM failed: %s", device_.path().c_str(),
                      std::strerror(error));
        // Only a vanished device stops the setup; any other refusal leaves fps_ at 0, meaning
        // unknown, and streaming goes on.
        if (isGone(error)) {
            return error;
        }
        fps_ = 0;
    } else {
        const auto& t = parm.parm.capture.timeperframe;
        // Inverts the kept interval: {1, 30} gives 30, and {1001, 30000} gives 29 by integer
        // division; a zero numerator gives 0 instead of a division by zero.
        fps_ = t.numerator != 0 ? t.denominator / t.numerator : 0;
    }

    v4l2_requestbuffers request{};
    // The driver may grant a different number of buffers and writes the real count back; zero
    // buffers cannot stream.
    request.count = kBuffers;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (const int error = device_.ioctl(VIDIOC_REQBUFS, &request); error != 0) {
        VISTREL_DEBUG(kChannel, "%s: VIDIOC_REQBUFS failed: %s", device_.path().c_str(),
                      std::strerror(error));
        return error;
    }
    if (request.count == 0) {
        return ENOMEM;
    }
    // buffers_ is sized before any mapping, so a failure part way leaves the mapped entries for
    // release() to unmap, while the rest keep a null data pointer.
    buffers_.resize(request.count);
    for (std::uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        b.index = i;
        if (const int error = device_.ioctl(VIDIOC_QUERYBUF, &b); error != 0) {
            VISTREL_DEBUG(kChannel, "%s: VIDIOC_QUERYBUF %u failed: %s", device_.path().c_str(), i,
                          std::strerror(error));
            return error;
        }
        // Each buffer is mapped shared at the offset the driver reported, so frames the device
        // writes are read in place.
        void* data = kernel().mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED,
                                   device_.fd(), b.m.offset);
        if (data == MAP_FAILED) {
            const int error = errno;
            VISTREL_DEBUG(kChannel, "%s: mmap of buffer %u failed: %s", device_.path().c_str(), i,
                          std::strerror(error));
            return error;
        }
        buffers_[i] = {data, b.length};
        // Every buffer is queued before STREAMON, so the driver has somewhere to put the first
        // frames.
        if (const int error = device_.ioctl(VIDIOC_QBUF, &b); error != 0) {
            VISTREL_DEBUG(kChannel, "%s: VIDIOC_QBUF failed: %s", device_.path().c_str(),
                          std::strerror(error));
            return error;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (const int error = device_.ioctl(VIDIOC_STREAMON, &type); error != 0) {
        VISTREL_DEBUG(kChannel, "%s: VIDIOC_STREAMON failed: %s", device_.path().c_str(),
                      std::strerror(error));
        return error;
    }
    return 0;
}

// Does nothing while streaming. On failure release() undoes whatever setUp() got through, so a
// later call starts from scratch.
int FrameStream::start(std::uint64_t nowMs) {
    if (streaming_) {
        return 0;
    }
    if (const int error = setUp(); error != 0) {
        release();
        return error;
    }
    streaming_ = true;
    // The settling count is reset on each start, including a restart after a stall, so the first
    // frames of every new stream are skipped; lastFrameMs_ restarts the stall clock.
    settling_ = kSettlingFrames;
    lastFrameMs_ = nowMs;
    return 0;
}

// Stops streaming, unmaps, then frees the driver's buffers. Results are ignored because this also
// runs after a partial setup and on a device that may be gone.
void FrameStream::release() {
    if (streaming_) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        device_.ioctl(VIDIOC_STREAMOFF, &type);
    }
    for (const Buffer& b : buffers_) {
        if (b.data != nullptr) {
            kernel().munmap(b.data, b.length);
        }
    }
    if (!buffers_.empty()) {
        v4l2_requestbuffers request{};
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        device_.ioctl(VIDIOC_REQBUFS, &request); // count 0 frees them
    }
    buffers_.clear();
    streaming_ = false;
}

// Unlike release() alone, this also clears restarted_, so the next start gets its own restart
// allowance.
void FrameStream::stop() {
    release();
    restarted_ = false;
}

// Failures are only logged; no caller's result depends on them.
void FrameStream::requeue(std::uint32_t index) {
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = index;
    if (const int error = device_.ioctl(VIDIOC_QBUF, &b); error != 0) {
        VISTREL_DEBUG(kChannel, "%s: VIDIOC_QBUF %u failed: %s", device_.path().c_str(), index,
                      std::strerror(error));
    }
}

bool FrameStream::decode(const v4l2_buffer& b) {
    // A buffer the driver flagged as bad, or an index outside the mapping, counts as a frame that
    // did not decode.
    if ((b.flags & V4L2_BUF_FLAG_ERROR) != 0 || b.index >= buffers_.size()) {
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(buffers_[b.index].data);
    // bytesused is capped at the mapped length so the decoder never reads past the mapping.
    const std::size_t size = std::min<std::size_t>(b.bytesused, buffers_[b.index].length);
    if (format_.pixelFormat == V4L2_PIX_FMT_MJPEG) {
        return decoder_.mjpeg(data, size, picture_.data());
    }
    return decoder_.yuyv(data, size, format_.width, format_.height, picture_.data());
}

// Returns NewFrame when picture_ changed. Returns NoFrame when nothing new is shown: nothing
// ready, a settling or undecodable frame, a passing error, or a restart under way. Returns Failed
// when the device is gone or a restart fails.
FrameStream::Pump FrameStream::pump(std::uint64_t nowMs) {
    if (!streaming_) {
        if (start(nowMs) != 0) {
            return Pump::Failed;
        }
    }
    // With a zero timeout the poll only looks at the descriptor's state and never waits.
    pollfd p{device_.fd(), POLLIN, 0};
    if (kernel().poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
        (p.revents & POLLIN) == 0) {
        // The camera's queue failed: unplugged, or the stream was taken down under us.
        v4l2_buffer probe{};
        probe.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        probe.memory = V4L2_MEMORY_MMAP;
        // The dequeue turns the error state into an error number: EAGAIN means nothing is wrong
        // yet, any other error ends the stream, and a buffer that does come out is given straight
        // back.
        const int error = device_.ioctl(VIDIOC_DQBUF, &probe);
        if (error != 0 && error != EAGAIN) {
            VISTREL_DEBUG(kChannel, "%s: VIDIOC_DQBUF failed: %s", device_.path().c_str(),
                          std::strerror(error));
            return Pump::Failed;
        }
        if (error == 0) {
            requeue(probe.index);
        }
    }
    // Every frame ready, the newest kept: a slow reader shows the latest picture.
    bool have = false;
    v4l2_buffer newest{};
    bool newestSettling = false; // the newest frame is one of the first after the start
    // At most one dequeue more than there are buffers, so the loop ends even if the driver keeps
    // handing frames over; EAGAIN ends it early once the queue is empty.
    for (unsigned n = 0; n <= buffers_.size(); ++n) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        const int error = device_.ioctl(VIDIOC_DQBUF, &b);
        if (error == EAGAIN) {
            break;
        }
        if (error != 0) {
            VISTREL_DEBUG(kChannel, "%s: VIDIOC_DQBUF failed: %s", device_.path().c_str(),
                          std::strerror(error));
            // The held frame goes back to the driver before returning, so no buffer drops out of
            // the queue.
            if (have) {
                requeue(newest.index);
            }
            // isGone decides between giving up now and trying again on the next call.
            return isGone(error) ? Pump::Failed : Pump::NoFrame;
        }
        // Each older frame goes back as soon as a newer one arrives, so at most one buffer is held
        // at a time.
        if (have) {
            requeue(newest.index);
        }
        newest = b;
        have = true;
        // Settling is judged per frame in arrival order: with kSettlingFrames 2 and three frames
        // ready at once, the first two use up the count and the third is shown.
        newestSettling = settling_ > 0;
        if (settling_ > 0) {
            --settling_;
        }
    }
    if (!have) {
        // Silence within kStallMs of the last frame or the start is normal: at 30 fps a frame is
        // due every 33 ms, so 2000 ms is about sixty missed frames.
        if (nowMs - lastFrameMs_ < kStallMs) {
            return Pump::NoFrame;
        }
        // A second stall before any frame has decoded since the restart means the restart did not
        // help.
        if (restarted_) {
            VISTREL_DEBUG(kChannel, "%s: no frame after a restart: the camera is unavailable",
                          device_.path().c_str());
            return Pump::Failed;
        }
        VISTREL_DEBUG(kChannel, "%s: no frame for %llu ms: restarting the stream",
                      device_.path().c_str(), static_cast<unsigned long long>(kStallMs));
        // A restart is a full teardown and setUp(); restarted_ stays set until a frame decodes.
        release();
        ++counters_.restarts;
        restarted_ = true;
        return start(nowMs) == 0 ? Pump::NoFrame : Pump::Failed;
    }
    // Any dequeued frame resets the stall clock, even one that is skipped or fails to decode.
    lastFrameMs_ = nowMs;
    bool decoded = false;
    // Settling frames change neither counter.
    if (newestSettling) {
        // Dark or half written: not shown.
    } else if (decode(newest)) {
        decoded = true;
        // A decoded frame shows that the stream works, so a later stall may restart it again.
        restarted_ = false;
        ++counters_.frames;
    } else {
        // picture_ keeps the last good picture, because the decoder leaves its output as it was on
        // failure.
        ++counters_.corrupt;
        VISTREL_DEBUG(kChannel, "%s: frame %u dropped: it does not decode whole",
                      device_.path().c_str(), newest.sequence);
    }
    // The newest buffer goes back only after decoding, because the decoder reads straight from the
    // mapped memory.
    requeue(newest.index);
    return decoded ? Pump::NewFrame : Pump::NoFrame;
}

} // namespace glimmercam::v4l2
