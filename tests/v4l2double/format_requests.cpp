// Identity, formats, frame sizes and rates, and the one camera input.
#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>

#include "video_ioctl.h"

namespace v4l2double {

namespace {

// Reported as v4l2_capability::version; the value stays fixed whatever kernel runs the tests.
constexpr std::uint32_t kKernelVersion = (6 << 16) | (1 << 8);

// Cuts the text to N-1 bytes so the last byte always stays a zero terminator, and the memset
// zeroes the tail. With N=16, a 20-character name keeps 15 characters.
template <std::size_t N> void copyText(char (&out)[N], const std::string& text) {
    std::memset(out, 0, N);
    std::memcpy(out, text.data(), std::min(text.size(), N - 1));
}
// Overload for the __u8 arrays in V4L2 structs, which are reinterpreted as char arrays of the same
// length.
template <std::size_t N> void copyText(std::uint8_t (&out)[N], const std::string& text) {
    copyText(reinterpret_cast<char(&)[N]>(out), text);
}

// Answers VIDIOC_QUERYCAP from the profile; the memset leaves every reserved field zero.
int queryCapabilities(const Camera& camera, v4l2_capability& capability) {
    const Profile& profile = camera.profile();
    std::memset(&capability, 0, sizeof capability);
    copyText(capability.driver, profile.driver);
    copyText(capability.card, profile.card);
    copyText(capability.bus_info, profile.bus);
    capability.version = kKernelVersion;
    // device_caps describes this node alone: metadata capture for a metadata node, video capture
    // for any other.
    capability.device_caps =
        (profile.kind == NodeKind::Metadata ? V4L2_CAP_META_CAPTURE : V4L2_CAP_VIDEO_CAPTURE) |
        V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
    // The whole device's capabilities: a USB video class camera has a video and a metadata
    // node, and each reports both.
    capability.capabilities = capability.device_caps | V4L2_CAP_DEVICE_CAPS;
    // Only a profile whose driver is uvcvideo adds both capture kinds; any other reports this
    // node's kind plus DEVICE_CAPS.
    if (profile.driver == "uvcvideo") {
        capability.capabilities |= V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE;
    }
    return 0;
}

// Lists the profile's formats by index. An index at or past the count answers -EINVAL, which is
// how callers find the end of the list. Every buffer type other than video capture, metadata
// included, also gets -EINVAL.
int enumerateFormat(const Camera& camera, v4l2_fmtdesc& description) {
    const auto& formats = camera.profile().formats;
    if (description.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || description.index >= formats.size()) {
        return -EINVAL;
    }
    // The index is saved because the memset below clears the whole struct, the caller's index
    // included.
    const std::uint32_t index = description.index;
    std::memset(&description, 0, sizeof description);
    description.index = index;
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    description.pixelformat = formats[index].fourcc;
    // Only Motion-JPEG is flagged as compressed; every other fourcc gets the YUYV description
    // text.
    const bool jpeg = description.pixelformat == V4L2_PIX_FMT_MJPEG;
    description.flags = jpeg ? V4L2_FMT_FLAG_COMPRESSED : 0;
    copyText(description.description, jpeg ? "Motion-JPEG" : "YUYV 4:2:2");
    return 0;
}

// Lists the discrete sizes of the asked pixel format. An unknown format, or an index past the last
// size, answers -EINVAL. Only the type and discrete fields are written.
int enumerateSizes(const Camera& camera, v4l2_frmsizeenum& size) {
    const FormatSpec* format = camera.profile().format(size.pixel_format);
    if (format == nullptr || size.index >= format->sizes.size()) {
        return -EINVAL;
    }
    size.type = V4L2_FRMSIZE_TYPE_DISCRETE;
    size.discrete.width = format->sizes[size.index].width;
    size.discrete.height = format->sizes[size.index].height;
    return 0;
}

// The size must match a listed one exactly, not just come near it, or the answer is -EINVAL. Rates
// are kept in frames per second and returned as intervals of 1/rate, so 30 becomes 1/30.
int enumerateIntervals(const Camera& camera, v4l2_frmivalenum& interval) {
    const FrameSize* frame =
        camera.formats.frame({interval.pixel_format, interval.width, interval.height});
    if (frame == nullptr || interval.index >= frame->rates.size()) {
        return -EINVAL;
    }
    interval.type = V4L2_FRMIVAL_TYPE_DISCRETE;
    interval.discrete.numerator = 1;
    interval.discrete.denominator = frame->rates[interval.index];
    return 0;
}

// Zeroing the union first leaves the encoding and quantization fields at zero. Setting priv to the
// magic value marks those extended fields as filled, to match the V4L2_CAP_EXT_PIX_FORMAT reported
// above.
void describe(const PixelFormat& format, v4l2_format& out) {
    std::memset(&out.fmt, 0, sizeof out.fmt);
    v4l2_pix_format& pix = out.fmt.pix;
    pix.width = format.width;
    pix.height = format.height;
    pix.pixelformat = format.fourcc;
    pix.field = V4L2_FIELD_NONE;
    pix.bytesperline = format.bytesPerLine();
    pix.sizeimage = format.sizeImage();
    pix.colorspace = V4L2_COLORSPACE_SRGB;
    pix.priv = V4L2_PIX_FMT_PRIV_MAGIC;
}

// G_FMT reads the current format, even on a profile that refuses formats. TRY_FMT and S_FMT answer
// with the nearest format listed rather than failing, and only S_FMT stores it.
int format(Camera& camera, const Handle& handle, unsigned long request, v4l2_format& out) {
    if (out.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) {
        return -EINVAL;
    }
    if (request == VIDIOC_G_FMT) {
        describe(camera.formats.current(), out);
        return 0;
    }
    // A refusesFormats profile rejects TRY_FMT and S_FMT alike.
    if (camera.profile().refusesFormats) {
        return -EINVAL;
    }
    const v4l2_pix_format& asked = out.fmt.pix;
    const PixelFormat chosen = camera.formats.nearest(asked.pixelformat, asked.width, asked.height);
    if (request == VIDIOC_S_FMT) {
        // A nonzero result from acquirePrivileges is an errno value, and it is passed back
        // unchanged.
        if (const int busy = acquirePrivileges(camera, handle)) {
            return busy;
        }
        if (camera.buffers.count() > 0) {
            return -EBUSY; // the buffers were sized for the current format
        }
        // Formats::set also moves the rate to the listed one nearest the current rate for the new
        // size.
        camera.formats.set(chosen);
    }
    // TRY_FMT answers with exactly what S_FMT would store, which the test relies on.
    describe(chosen, out);
    return 0;
}

// Reports the current rate as a time per frame of 1/rate. The TIMEPERFRAME flag tells callers that
// S_PARM accepts an interval.
void describeRate(const Camera& camera, v4l2_streamparm& parameters) {
    std::memset(&parameters.parm, 0, sizeof parameters.parm);
    parameters.parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
    parameters.parm.capture.timeperframe = {1, camera.formats.rate()};
}

// G_PARM only reports the rate. S_PARM needs privileges and is refused with -EBUSY while
// streaming; it then picks the listed rate nearest the asked interval. The answer is the rate
// chosen, not the one asked for: asking 1/16 on a size that lists 15 and 30 returns 1/15. Profiles
// that refuse formats still accept this request.
int rate(Camera& camera, const Handle& handle, unsigned long request, v4l2_streamparm& parameters) {
    if (parameters.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) {
        return -EINVAL;
    }
    if (request == VIDIOC_S_PARM) {
        if (const int busy = acquirePrivileges(camera, handle)) {
            return busy;
        }
        if (camera.streaming) {
            return -EBUSY;
        }
        const v4l2_fract asked = parameters.parm.capture.timeperframe;
        camera.formats.setInterval(asked.numerator, asked.denominator);
    }
    describeRate(camera, parameters);
    return 0;
}

// Only input 0 exists; any other index ends the enumeration with -EINVAL.
int enumerateInput(v4l2_input& input) {
    if (input.index != 0) {
        return -EINVAL;
    }
    std::memset(&input, 0, sizeof input);
    copyText(input.name, "Camera 1");
    input.type = V4L2_INPUT_TYPE_CAMERA;
    return 0;
}

} // namespace

// Dispatches the format and input requests. std::nullopt means the request is not one of them, so
// the caller can try other handlers; an int is the answer, 0 or -errno. arg must point at the
// struct the request defines.
std::optional<int> formatRequest(Camera& camera, const Handle& handle, unsigned long request,
                                 void* arg) {
    switch (request) {
    case VIDIOC_QUERYCAP:
        return queryCapabilities(camera, *static_cast<v4l2_capability*>(arg));
    case VIDIOC_ENUM_FMT:
        return enumerateFormat(camera, *static_cast<v4l2_fmtdesc*>(arg));
    case VIDIOC_ENUM_FRAMESIZES:
        return enumerateSizes(camera, *static_cast<v4l2_frmsizeenum*>(arg));
    case VIDIOC_ENUM_FRAMEINTERVALS:
        return enumerateIntervals(camera, *static_cast<v4l2_frmivalenum*>(arg));
    case VIDIOC_G_FMT:
    case VIDIOC_S_FMT:
    case VIDIOC_TRY_FMT:
        return format(camera, handle, request, *static_cast<v4l2_format*>(arg));
    case VIDIOC_G_PARM:
    case VIDIOC_S_PARM:
        return rate(camera, handle, request, *static_cast<v4l2_streamparm*>(arg));
    case VIDIOC_ENUMINPUT:
        return enumerateInput(*static_cast<v4l2_input*>(arg));
    // G_INPUT always reports input 0 and needs no privileges.
    case VIDIOC_G_INPUT:
        *static_cast<int*>(arg) = 0;
        return 0;
    case VIDIOC_S_INPUT:
        // Privileges are taken first, so a busy handle gets its error even when it selects input
        // 0. After that, only input 0 succeeds.
        if (const int busy = acquirePrivileges(camera, handle)) {
            return busy;
        }
        return *static_cast<int*>(arg) == 0 ? 0 : -EINVAL;
    default:
        return std::nullopt;
    }
}

} // namespace v4l2double
