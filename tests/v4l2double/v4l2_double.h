// A V4L2 camera double for tests. libv4l2double.so exports the table of kernel calls the
// camera driver takes when VISTREL_V4L2_DOUBLE names the library (vistrel_v4l2_double()),
// and answers them as a USB video class camera described by a profile would.
//
// Its devices are files under the directory VISTREL_V4L2_DOUBLE_DIR names (read on first use
// and again at reset()): a profile copied to <dir>/dev/videoN plugs a camera, removing the
// file unplugs it, and another file at that name later is a new camera. Opening a node
// through the table, or any function below, lays out the device tree for the cameras present:
// <dir>/sys/class/video4linux/videoN, its USB interface, <dir>/dev/v4l/by-id/ and, for a
// camera with a still-image button, <dir>/dev/input/eventK with its input device.
//
// These functions steer the same instance from a test in the process that loaded it. `node`
// is the node's file name ("video0"). They throw std::runtime_error for a node that is not
// plugged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#define V4L2DOUBLE_API __attribute__((visibility("default")))

struct vistrel_v4l2_calls;
// The table the driver takes (glimmercam/v4l2_seam.h); the driver finds it by name.
extern "C" V4L2DOUBLE_API const vistrel_v4l2_calls* vistrel_v4l2_double();

namespace v4l2double {

// A profile shipped with the double, by name ("integrated-notebook").
V4L2DOUBLE_API std::filesystem::path profile(std::string_view name);

// Plugs a camera at <dir>/dev/<node>: the file appears whole (written aside, then renamed).
V4L2DOUBLE_API void plug(std::string_view node, const std::filesystem::path& profile);
V4L2DOUBLE_API void plugText(std::string_view node, std::string_view text);
// Removes the node file: every call on the camera's open files fails with ENODEV from now on.
V4L2DOUBLE_API void unplug(std::string_view node);

// The camera's controls as it holds them, and a write by another program (not logged).
V4L2DOUBLE_API std::optional<std::int64_t> control(std::string_view node, std::uint32_t id);
V4L2DOUBLE_API bool controlInactive(std::string_view node, std::uint32_t id);
V4L2DOUBLE_API void setControl(std::string_view node, std::uint32_t id, std::int64_t value);

// The control writes that reached the camera through S_CTRL and S_EXT_CTRLS, in order, with
// the values it applied.
struct ControlWrite {
    std::uint32_t id = 0;
    std::int64_t value = 0;
    bool operator==(const ControlWrite&) const = default;
};
V4L2DOUBLE_API std::vector<ControlWrite> writes(std::string_view node);
V4L2DOUBLE_API void clearWrites(std::string_view node);

// Faults. The next `times` calls of the ioctl `request` fail with `error` (EBUSY, EIO, ...).
V4L2DOUBLE_API void failIoctl(std::string_view node, unsigned long request, int error,
                              unsigned times);
// The next `frames` frames written after the two dark ones that start a stream are damaged:
// truncated and garbage in turn (a YUYV frame cut short carries V4L2_BUF_FLAG_ERROR).
V4L2DOUBLE_API void corruptFrames(std::string_view node, unsigned frames);
// A stalled camera sends no frames until released.
V4L2DOUBLE_API void stall(std::string_view node, bool stalled);
// Another program holds the camera: REQBUFS, S_FMT, S_PARM and STREAMON answer EBUSY.
V4L2DOUBLE_API void holdByOtherProgram(std::string_view node, bool held);

// Frame pacing. Real time by default; with manual pacing a streaming camera makes a frame
// only when the test advances it by a frame period (a camera at half its rate needs two).
// A stream takes the pacing in force when it starts.
V4L2DOUBLE_API void setManualPacing(bool manual);
V4L2DOUBLE_API void advance(std::string_view node, unsigned periods = 1);

struct StreamInfo {
    bool streaming = false;
    std::uint32_t pixelformat = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t fps = 0; // the rate set, before any slowing down
    unsigned buffers = 0;
    std::uint64_t delivered = 0; // frames dequeued over the camera's life
};
V4L2DOUBLE_API StreamInfo stream(std::string_view node);

// Presses (true) or releases (false) the still-image button.
V4L2DOUBLE_API void pressButton(std::string_view node, bool down);

// Forgets everything: unplugs every camera and removes its node file, ends manual pacing, and
// reads VISTREL_V4L2_DOUBLE_DIR again at the next use. Open files of the old cameras answer
// ENODEV until they are closed. Call it while no driver thread is inside the table: the
// table's directory strings change.
V4L2DOUBLE_API void reset();

} // namespace v4l2double
