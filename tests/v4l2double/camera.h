// One plugged camera: its profile, controls, format, stream and the faults a test asked for.
// It stays plugged while its node file (held open here, so that its inode is not reused) is
// linked; a new file at the same name is a new camera. Every member is guarded by the
// double's one lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "buffer_queue.h"
#include "controls.h"
#include "formats.h"
#include "frame_source.h"
#include "node_layout.h"
#include "pacing.h"
#include "profile.h"

namespace v4l2double {

class Camera {
    // First, for the members below that are made from it.
    std::string node_;
    Profile profile_;

  public:
    // Takes ownership of `nodeFile`, an open descriptor of the node file.
    Camera(std::string node, Profile profile, int nodeFile, const std::filesystem::path& directory);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    const std::string& node() const { return node_; }
    const Profile& profile() const { return profile_; }
    ino_t inode() const { return inode_; }
    bool plugged() const;
    // Gone: the device files are removed, and every later call fails.
    void unplug();
    const NodeLayout* layout() const { return layout_.get(); }

    // The ioctl faults a test asked for: the errno to answer this call with, or 0.
    int takeFault(unsigned long request);
    void failNext(unsigned long request, int error, unsigned times);

    // Fills queued buffers with the frames that fell due by `now`.
    void catchUp(std::int64_t now);
    void startStreaming(PacingMode mode);
    // Manual pacing: `periods` frame periods pass.
    void advance(unsigned periods) { pacing_.advance(periods); }
    void stopStreaming();
    std::int64_t framePeriod() const;
    // When the next frame falls due, if the clock decides it (not a test, not a stall).
    std::optional<std::int64_t> nextFrameDue() const;
    bool halfRate() const;

    Controls controls;
    Formats formats;
    BufferQueue buffers;
    unsigned buffersGeneration = 0; // changes with every allocation, for mappings to tell
    bool streaming = false;
    bool waitingForBuffers = true; // streaming, but nothing queued since the start
    std::uint64_t sequence = 0;    // frames the camera made since the stream started
    std::uint64_t delivered = 0;   // frames dequeued, over the camera's life
    const void* owner = nullptr;   // the open file that holds the stream
    bool heldByOtherProgram = false;
    bool stalled = false;
    unsigned corruptFrames = 0;
    bool buttonDown = false;
    std::vector<std::pair<std::uint32_t, std::int64_t>> writes;

  private:
    int nodeFile_;
    ino_t inode_ = 0;
    bool unplugged_ = false;
    std::unique_ptr<NodeLayout> layout_;
    Pacing pacing_;
    FrameSource frames_;
    unsigned corruptMade_ = 0;
    struct Fault {
        int error;
        unsigned times;
    };
    std::map<unsigned long, Fault> faults_;
};

} // namespace v4l2double
