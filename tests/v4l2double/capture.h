// A capture as the camera driver runs one through the table: format, memory-mapped buffers,
// queue, stream, dequeue.
#pragma once

#include <cstdint>
#include <linux/videodev2.h>
#include <span>
#include <vector>

#include "glimmercam/v4l2_seam.h"

namespace v4l2double::testing {

class Capture {
  public:
    Capture(const vistrel_v4l2_calls& calls, int fd) : calls_(calls), fd_(fd) {}
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Each answers 0 or the errno of the request that failed.
    int setFormat(std::uint32_t fourcc, std::uint32_t width, std::uint32_t height);
    // Buffers requested, mapped and queued, then the stream started.
    int start(unsigned buffers);
    int dequeue(v4l2_buffer& buffer);
    int requeue(const v4l2_buffer& buffer);

    std::span<const std::uint8_t> data(const v4l2_buffer& buffer) const;
    const v4l2_format& format() const { return format_; }

  private:
    const vistrel_v4l2_calls& calls_;
    int fd_;
    v4l2_format format_{};
    std::vector<std::span<std::uint8_t>> mapped_;
};

} // namespace v4l2double::testing
