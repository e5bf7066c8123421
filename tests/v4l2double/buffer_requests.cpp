// The buffer queue and streaming requests (memory-mapped buffers only).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>

#include "video_ioctl.h"

namespace v4l2double {

namespace {

// Larger requests are clamped to this, and the clamped count is written back to the caller.
constexpr unsigned kMostBuffers = 32;

// Builds the reply for QUERYBUF, QBUF and DQBUF from the buffer's bookkeeping. The offset is the
// value mmap must be given, and the flags mirror the state, the mapping count and the error mark.
void describe(Camera& camera, unsigned index, v4l2_buffer& out) {
    const Buffer& buffer = camera.buffers.buffer(index);
    std::memset(&out, 0, sizeof out);
    out.index = index;
    out.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    out.memory = V4L2_MEMORY_MMAP;
    out.field = V4L2_FIELD_NONE;
    out.bytesused = buffer.bytesUsed;
    out.sequence = buffer.sequence;
    out.timestamp = buffer.timestamp;
    out.m.offset = camera.buffers.offset(index);
    out.length = camera.buffers.length();
    out.flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC | V4L2_BUF_FLAG_TSTAMP_SRC_SOE;
    if (buffer.mappings > 0) {
        out.flags |= V4L2_BUF_FLAG_MAPPED;
    }
    if (buffer.state == Buffer::State::Queued) {
        out.flags |= V4L2_BUF_FLAG_QUEUED;
    }
    if (buffer.state == Buffer::State::Done) {
        out.flags |= V4L2_BUF_FLAG_DONE;
    }
    if (buffer.error) {
        out.flags |= V4L2_BUF_FLAG_ERROR;
    }
}

// Reallocates every buffer at the current format's image size. A count of 0 frees them all,
// because allocate releases and then makes nothing. The request is refused while streaming.
int requestBuffers(Camera& camera, const Handle& handle, v4l2_requestbuffers& request) {
    if (request.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || request.memory != V4L2_MEMORY_MMAP) {
        return -EINVAL;
    }
    if (const int busy = acquirePrivileges(camera, handle)) {
        return busy;
    }
    if (camera.streaming) {
        return -EBUSY;
    }
    const unsigned count = std::min(request.count, kMostBuffers);
    if (const int error = camera.buffers.allocate(count, camera.formats.current().sizeImage())) {
        return -error;
    }
    // Bumping the generation lets munmap of a mapping from the old allocation leave the new
    // buffers' mapping counts alone.
    ++camera.buffersGeneration;
    camera.waitingForBuffers = true;
    request.count = count;
    request.capabilities = V4L2_BUF_CAP_SUPPORTS_MMAP | V4L2_BUF_CAP_SUPPORTS_ORPHANED_BUFS;
    request.flags = 0;
    std::memset(request.reserved, 0, sizeof request.reserved);
    return 0;
}

// The checks QUERYBUF, QBUF and DQBUF share.
int checkBuffer(Camera& camera, const Handle& handle, const v4l2_buffer& buffer, bool indexed) {
    if (buffer.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) {
        return -EINVAL;
    }
    if (camera.owner != &handle) {
        return -EBUSY;
    }
    // DQBUF passes indexed as false because its index is an output that is not yet filled in.
    if (indexed && buffer.index >= camera.buffers.count()) {
        return -EINVAL;
    }
    return 0;
}

int queue(Camera& camera, const Handle& handle, v4l2_buffer& out) {
    if (const int refused = checkBuffer(camera, handle, out, true)) {
        return refused;
    }
    Buffer& buffer = camera.buffers.buffer(out.index);
    // Only a dequeued buffer can be queued, so queuing the same buffer twice answers EINVAL.
    if (out.memory != V4L2_MEMORY_MMAP || buffer.state != Buffer::State::Dequeued) {
        return -EINVAL;
    }
    buffer.state = Buffer::State::Queued;
    buffer.error = false;
    camera.buffers.queued.push_back(out.index);
    camera.waitingForBuffers = false;
    // The state was changed first, so the reply carries the QUEUED flag.
    describe(camera, out.index, out);
    return 0;
}

int dequeue(Registry& registry, std::unique_lock<std::mutex>& lock, Handle& handle,
            v4l2_buffer& out) {
    Camera& camera = *handle.camera;
    if (const int refused = checkBuffer(camera, handle, out, false)) {
        return refused;
    }
    if (out.memory != V4L2_MEMORY_MMAP) {
        return -EINVAL;
    }
    // Plug and stream state are checked again on every pass. A pass that finds the camera gone
    // answers ENODEV, and one that finds the stream stopped answers EINVAL.
    for (;;) {
        if (!camera.plugged()) {
            return -ENODEV;
        }
        if (!camera.streaming) {
            return -EINVAL;
        }
        // Fills queued buffers with any frames due by now before the done list is checked.
        camera.catchUp(monotonicNow());
        if (!camera.buffers.done.empty()) {
            break;
        }
        if (handle.nonblocking) {
            return -EAGAIN;
        }
        std::vector<pollfd> none;
        // The wake time is the next frame's due time, or none while stalled. Only an EINTR failure
        // ends the wait; any other return loops back to the checks.
        if (registry.sleep(lock, camera.nextFrameDue(), none) < 0 && errno == EINTR) {
            return -EINTR;
        }
    }
    const unsigned index = camera.buffers.done.front();
    camera.buffers.done.pop_front();
    // The buffer is described while it is still Done, so the reply carries the DONE flag; only
    // after that does it go back to the application.
    describe(camera, index, out);
    camera.buffers.buffer(index).state = Buffer::State::Dequeued;
    ++camera.delivered;
    return 0;
}

int streamOn(Registry& registry, Camera& camera, const Handle& handle, int type) {
    if (type != V4L2_BUF_TYPE_VIDEO_CAPTURE) {
        return -EINVAL;
    }
    if (camera.heldByOtherProgram || camera.owner != &handle) {
        return -EBUSY;
    }
    if (camera.buffers.count() == 0) {
        return -EINVAL;
    }
    // A second STREAMON while streaming changes nothing, so pacing and the sequence are not
    // restarted.
    if (!camera.streaming) {
        camera.startStreaming(registry.pacing);
        registry.notify();
    }
    return 0;
}

int streamOff(Registry& registry, Camera& camera, const Handle& handle, int type) {
    if (type != V4L2_BUF_TYPE_VIDEO_CAPTURE) {
        return -EINVAL;
    }
    if (camera.owner != &handle) {
        return -EBUSY;
    }
    // Runs even when not streaming. Every buffer goes back to Dequeued and both lists are emptied,
    // so frames already filled are dropped.
    camera.stopStreaming();
    registry.notify();
    return 0;
}

} // namespace

std::optional<int> bufferRequest(Registry& registry, std::unique_lock<std::mutex>& lock,
                                 Handle& handle, unsigned long request, void* arg) {
    Camera& camera = *handle.camera;
    switch (request) {
    case VIDIOC_REQBUFS:
        return requestBuffers(camera, handle, *static_cast<v4l2_requestbuffers*>(arg));
    case VIDIOC_QUERYBUF: {
        auto& out = *static_cast<v4l2_buffer*>(arg);
        if (const int refused = checkBuffer(camera, handle, out, true)) {
            return refused;
        }
        describe(camera, out.index, out);
        return 0;
    }
    case VIDIOC_QBUF:
        return queue(camera, handle, *static_cast<v4l2_buffer*>(arg));
    case VIDIOC_DQBUF:
        return dequeue(registry, lock, handle, *static_cast<v4l2_buffer*>(arg));
    case VIDIOC_STREAMON:
        return streamOn(registry, camera, handle, *static_cast<int*>(arg));
    case VIDIOC_STREAMOFF:
        return streamOff(registry, camera, handle, *static_cast<int*>(arg));
    default:
        // Requests not handled here get no answer, which leaves them to the caller.
        return std::nullopt;
    }
}

} // namespace v4l2double
