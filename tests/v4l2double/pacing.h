// When a streaming camera's frames fall due: on the monotonic clock at the frame period, or,
// for tests, one frame period each time the test advances the camera.
#pragma once

#include <cstdint>
#include <optional>

namespace v4l2double {

enum class PacingMode { RealTime, Manual };

// Monotonic nanoseconds.
std::int64_t monotonicNow();

class Pacing {
  public:
    void start(PacingMode mode, std::int64_t now, std::int64_t period);
    // Manual pacing: `periods` more frame periods have passed.
    void advance(unsigned periods) { periods_ += periods; }

    struct Due {
        std::uint64_t frames = 0;
        std::int64_t last = 0; // when the newest of them fell due
    };
    // The frames that fell due since the last call; `period` is the time between frames now.
    Due take(std::int64_t now, std::int64_t period);
    // When the next frame falls due (real time only).
    std::optional<std::int64_t> next() const;
    PacingMode mode() const { return mode_; }

  private:
    PacingMode mode_ = PacingMode::RealTime;
    std::int64_t next_ = 0;
    std::int64_t nominal_ = 1; // the period the camera was started at
    std::uint64_t periods_ = 0;
};

} // namespace v4l2double
