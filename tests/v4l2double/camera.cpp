/*
 * Implements one camera: whether it is still plugged, the ioctl faults a test set, the frame
 * period, and the stream that turns due frames into filled buffers. startStreaming resets pacing
 * and the sequence. catchUp takes the frames the pacing says are due at a given time, moves up to
 * that many queued buffers to the done list, and writes a frame into each. stopStreaming hands
 * every buffer back.
 */
#include "camera.h"

#include <algorithm>
#include <linux/videodev2.h>
#include <sys/stat.h>
#include <unistd.h>

namespace v4l2double {

Camera::Camera(std::string node, Profile profile, int nodeFile,
               const std::filesystem::path& directory)
    : node_(std::move(node)), profile_(std::move(profile)), controls(profile_.controls),
      formats(profile_), nodeFile_(nodeFile) {
    struct stat status {};
    if (::fstat(nodeFile_, &status) == 0) {
        // If fstat fails, the inode stays 0.
        inode_ = status.st_ino;
    }
    layout_ = std::make_unique<NodeLayout>(directory, node_, profile_);
}

Camera::~Camera() {
    ::close(nodeFile_);
}

bool Camera::plugged() const {
    struct stat status {};
    // The camera counts as unplugged after unplug(), or once its node file has lost its last link.
    return !unplugged_ && ::fstat(nodeFile_, &status) == 0 && status.st_nlink > 0;
}

void Camera::unplug() {
    unplugged_ = true;
    layout_.reset();
}

int Camera::takeFault(unsigned long request) {
    const auto found = faults_.find(request);
    // A request with no fault, or with its times used up, answers 0. Each hit uses one of the
    // times.
    if (found == faults_.end() || found->second.times == 0) {
        return 0;
    }
    --found->second.times;
    return found->second.error;
}

void Camera::failNext(unsigned long request, int error, unsigned times) {
    // A new call replaces any earlier fault for the same request.
    faults_[request] = {error, times};
}

bool Camera::halfRate() const {
    // Aperture priority may lengthen the exposure past the frame time in a dark scene, when the
    // camera is allowed to drop its frame rate for it.
    const auto dynamic = controls.value(V4L2_CID_EXPOSURE_AUTO_PRIORITY);
    const auto exposure = controls.value(V4L2_CID_EXPOSURE_AUTO);
    const auto brightness = controls.value(V4L2_CID_BRIGHTNESS);
    const ControlSpec* spec = controls.spec(V4L2_CID_BRIGHTNESS);
    return dynamic == 1 && exposure == V4L2_EXPOSURE_APERTURE_PRIORITY && brightness &&
           *brightness < spec->defaultValue;
}

std::int64_t Camera::framePeriod() const {
    // At 30 frames per second the period is 33,333,333 ns, or 66,666,666 ns at half rate. A rate
    // of 0 is treated as 1.
    const std::int64_t period = 1'000'000'000 / std::max<std::uint32_t>(formats.rate(), 1);
    return halfRate() ? period * 2 : period;
}

std::optional<std::int64_t> Camera::nextFrameDue() const {
    if (!streaming || stalled) {
        return std::nullopt;
    }
    return pacing_.next();
}

void Camera::startStreaming(PacingMode mode) {
    frames_.start(formats.current());
    pacing_.start(mode, monotonicNow(), framePeriod());
    sequence = 0;
    streaming = true;
}

void Camera::stopStreaming() {
    streaming = false;
    waitingForBuffers = true;
    for (unsigned index = 0; index < buffers.count(); ++index) {
        buffers.buffer(index).state = Buffer::State::Dequeued;
    }
    buffers.queued.clear();
    buffers.done.clear();
}

void Camera::catchUp(std::int64_t now) {
    if (!streaming || !plugged()) {
        return;
    }
    const std::int64_t period = framePeriod();
    const Pacing::Due due = pacing_.take(now, period);
    if (due.frames == 0 || stalled) {
        return; // a stalled camera sends nothing at all
    }
    // The sequence counts every due frame, whether it is delivered or lost.
    sequence += due.frames;
    // Frames that found no queued buffer are lost, the oldest first.
    const auto fill =
        static_cast<unsigned>(std::min<std::uint64_t>(due.frames, buffers.queued.size()));
    const PictureSettings settings = pictureSettings(controls);
    for (unsigned j = 0; j < fill; ++j) {
        // For example, with 5 frames due, 2 buffers queued and the sequence going from 10 to 15,
        // frames 13 and 14 are written and frames 10 to 12 are lost. Frames 0 and 1 of a stream
        // are always dark.
        const std::uint64_t frame = sequence - fill + j;
        FrameKind kind = FrameKind::Scene;
        if (frame < 2) {
            kind = FrameKind::Dark; // the sensor has not settled yet
        } else if (corruptFrames > 0) {
            --corruptFrames;
            kind = corruptMade_++ % 2 == 0 ? FrameKind::Truncated : FrameKind::Garbage;
        }
        const unsigned index = buffers.queued.front();
        buffers.queued.pop_front();
        Buffer& buffer = buffers.buffer(index);
        const WrittenFrame written =
            frames_.write(buffers.memory(index), buffers.length(), frame, kind, settings);
        buffer.state = Buffer::State::Done;
        buffer.bytesUsed = written.bytesUsed;
        buffer.error = written.error;
        buffer.sequence = static_cast<std::uint32_t>(frame);
        // Outside manual pacing, the last filled frame gets due.last and each earlier one is
        // stamped one period less. Manual pacing stamps every frame with now.
        const std::int64_t at = pacing_.mode() == PacingMode::Manual
                                    ? now
                                    : due.last - static_cast<std::int64_t>(fill - 1 - j) * period;
        buffer.timestamp.tv_sec = at / 1'000'000'000;
        // For example, 3,250,000,000 ns becomes 3 s and 250000 µs.
        buffer.timestamp.tv_usec = at % 1'000'000'000 / 1000;
        buffers.done.push_back(index);
    }
}

} // namespace v4l2double
