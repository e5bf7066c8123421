// Streaming from the camera with mmap buffers, on the capture filter's streaming threads: each
// call takes what the camera has ready without waiting, decodes the newest frame and gives the
// others back. A camera that sends nothing for two seconds is restarted once; if it stays
// silent, the stream fails.
#pragma once

#include <cstdint>
#include <vector>

#include "v4l2/device.h"
#include "v4l2/frame_decoder.h"
#include "v4l2/stream_format.h"

namespace glimmercam::v4l2 {

class FrameStream {
  public:
    static constexpr std::uint64_t kStallMs = 2000;
    static constexpr unsigned kBuffers = 4;
    // Frames after the stream starts that cameras send dark or partly written.
    static constexpr unsigned kSettlingFrames = 2;

    enum class Pump { NewFrame, NoFrame, Failed };
    struct Counters {
        std::uint64_t frames = 0;  // decoded
        std::uint64_t corrupt = 0; // dropped because they did not decode whole
        std::uint64_t restarts = 0;
    };

    FrameStream(const Device& device, int width, int height);
    ~FrameStream();
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;

    // 0 or the error number (EBUSY: another program streams from the camera).
    int start(std::uint64_t nowMs);
    void stop();
    bool streaming() const { return streaming_; }

    Pump pump(std::uint64_t nowMs);
    // The newest decoded picture: width * height ARGB pixels.
    const std::uint32_t* picture() const { return picture_.data(); }
    FrameFormat format() const { return format_; }
    std::uint32_t framesPerSecond() const { return fps_; }
    Counters counters() const { return counters_; }

  private:
    struct Buffer {
        void* data = nullptr;
        std::size_t length = 0;
    };
    int setUp();
    void release();
    void requeue(std::uint32_t index);
    bool decode(const v4l2_buffer& buffer);

    const Device& device_;
    const int width_;
    const int height_;
    FrameDecoder decoder_;
    std::vector<std::uint32_t> picture_;
    std::vector<Buffer> buffers_;
    FrameFormat format_;
    std::uint32_t fps_ = 0;
    bool streaming_ = false;
    bool restarted_ = false;
    unsigned settling_ = 0;
    std::uint64_t lastFrameMs_ = 0;
    Counters counters_;
};

} // namespace glimmercam::v4l2
