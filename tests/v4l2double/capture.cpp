/*
 * Drives a capture stream through the double's call table the way an application would. setFormat
 * sends S_FMT. start requests buffers, then queries, maps and queues each one before turning
 * streaming on. dequeue and requeue cycle one buffer at a time. Mapped spans are kept by index so
 * that data can return a filled buffer's bytes, and the destructor unmaps them all.
 */
#include "capture.h"

#include <sys/mman.h>

#include "double_fixture.h"

namespace v4l2double::testing {

Capture::~Capture() {
    for (std::span<std::uint8_t> memory : mapped_) {
        calls_.munmap(memory.data(), memory.size());
    }
}

int Capture::setFormat(std::uint32_t fourcc, std::uint32_t width, std::uint32_t height) {
    format_ = {};
    format_.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format_.fmt.pix.pixelformat = fourcc;
    format_.fmt.pix.width = width;
    format_.fmt.pix.height = height;
    return call(calls_, fd_, VIDIOC_S_FMT, &format_);
}

int Capture::start(unsigned buffers) {
    v4l2_requestbuffers request{};
    request.count = buffers;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (const int error = call(calls_, fd_, VIDIOC_REQBUFS, &request)) {
        return error;
    }
    // Loops up to the count the double wrote back, which may be fewer than were asked for.
    for (unsigned index = 0; index < request.count; ++index) {
        v4l2_buffer buffer{};
        buffer.index = index;
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (const int error = call(calls_, fd_, VIDIOC_QUERYBUF, &buffer)) {
            return error;
        }
        void* memory = calls_.mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                                   buffer.m.offset);
        if (memory == MAP_FAILED) {
            // The double's mmap reports its error through errno.
            return errno;
        }
        mapped_.emplace_back(static_cast<std::uint8_t*>(memory), buffer.length);
        if (const int error = call(calls_, fd_, VIDIOC_QBUF, &buffer)) {
            return error;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    return call(calls_, fd_, VIDIOC_STREAMON, &type);
}

int Capture::dequeue(v4l2_buffer& buffer) {
    buffer = {};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    return call(calls_, fd_, VIDIOC_DQBUF, &buffer);
}

int Capture::requeue(const v4l2_buffer& buffer) {
    v4l2_buffer again = buffer;
    return call(calls_, fd_, VIDIOC_QBUF, &again);
}

std::span<const std::uint8_t> Capture::data(const v4l2_buffer& buffer) const {
    // at() throws for an index that was never mapped. Only the first bytesused bytes of the buffer
    // are returned.
    return mapped_.at(buffer.index).first(buffer.bytesused);
}

} // namespace v4l2double::testing
