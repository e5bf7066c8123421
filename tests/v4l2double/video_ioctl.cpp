/*
 * Dispatches the ioctl requests on a video node, and decides poll readiness and stream ownership
 * for it. videoIoctl first refuses an unplugged camera, a missing argument and any fault queued by
 * failIoctl. It then brings the camera up to the present time and offers the request in turn to
 * the format, control and buffer groups. The first group that claims the request answers it, and a
 * request no group claims gets ENOTTY.
 */
#include "video_ioctl.h"

#include <cerrno>
#include <linux/videodev2.h>

namespace v4l2double {

namespace {

// The requests that belong to a capture queue; a metadata node answers these EINVAL rather than
// ENOTTY.
bool isStreamRequest(unsigned long request) {
    switch (request) {
    case VIDIOC_ENUM_FMT:
    case VIDIOC_G_FMT:
    case VIDIOC_S_FMT:
    case VIDIOC_TRY_FMT:
    case VIDIOC_REQBUFS:
    case VIDIOC_QUERYBUF:
    case VIDIOC_QBUF:
    case VIDIOC_DQBUF:
    case VIDIOC_STREAMON:
    case VIDIOC_STREAMOFF:
        return true;
    default:
        return false;
    }
}

} // namespace

int acquirePrivileges(Camera& camera, const Handle& handle) {
    // Ownership goes by handle address: the owning open file may acquire again, and any other gets
    // EBUSY while an owner is set.
    if (camera.heldByOtherProgram || (camera.owner != nullptr && camera.owner != &handle)) {
        return -EBUSY;
    }
    camera.owner = &handle;
    return 0;
}

short videoReadiness(Camera& camera) {
    if (!camera.plugged()) {
        return POLLERR | POLLHUP;
    }
    camera.catchUp(monotonicNow());
    if (!camera.streaming || camera.waitingForBuffers) {
        return POLLERR;
    }
    return camera.buffers.done.empty() ? 0 : POLLIN | POLLRDNORM;
}

int videoIoctl(Registry& registry, std::unique_lock<std::mutex>& lock, Handle& handle,
               unsigned long request, void* arg) {
    Camera& camera = *handle.camera;
    if (!camera.plugged()) {
        return -ENODEV;
    }
    if (arg == nullptr && _IOC_SIZE(request) > 0) {
        return -EFAULT;
    }
    // A queued fault is taken before catching up or checking the node kind, so it fires even on a
    // metadata node.
    if (const int error = camera.takeFault(request)) {
        if (request == VIDIOC_S_EXT_CTRLS || request == VIDIOC_G_EXT_CTRLS ||
            request == VIDIOC_TRY_EXT_CTRLS) {
            static_cast<v4l2_ext_controls*>(arg)->error_idx = 0; // failed at the first one
        }
        return -error;
    }
    camera.catchUp(monotonicNow());
    if (camera.profile().kind == NodeKind::Metadata && request != VIDIOC_QUERYCAP) {
        // A metadata node has no video capture queue, formats or controls.
        return isStreamRequest(request) ? -EINVAL : -ENOTTY;
    }
    if (auto answer = formatRequest(camera, handle, request, arg)) {
        return *answer;
    }
    if (auto answer = controlRequest(camera, request, arg)) {
        return *answer;
    }
    if (auto answer = bufferRequest(registry, lock, handle, request, arg)) {
        return *answer;
    }
    return -ENOTTY;
}

} // namespace v4l2double
