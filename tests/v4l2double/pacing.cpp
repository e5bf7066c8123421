/*
 * Decides when a streaming camera's frames fall due. start sets the mode and the first due time
 * one period ahead. take then counts the frames due since its last call, either from the clock
 * against next_ or, in manual mode, from the periods added by advance.
 */
#include "pacing.h"

#include <ctime>

namespace v4l2double {

std::int64_t monotonicNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void Pacing::start(PacingMode mode, std::int64_t now, std::int64_t period) {
    mode_ = mode;
    nominal_ = period;
    next_ = now + period;
    periods_ = 0;
}

Pacing::Due Pacing::take(std::int64_t now, std::int64_t period) {
    Due due;
    if (mode_ == PacingMode::Manual) {
        // A period longer than the nominal one (a camera slowing down) takes several advances.
        const std::uint64_t per =
            period > nominal_ ? static_cast<std::uint64_t>(period / nominal_) : 1;
        // With a nominal period of 33 and a current period of 100, per is 3, so seven advanced
        // periods give two frames and leave one period counted toward the next.
        due.frames = periods_ / per;
        periods_ %= per;
        due.last = now;
        return due;
    }
    if (now < next_) {
        return due;
    }
    // With next_ = 100, period = 30 and now = 175, frames is 3, last is 160 and next_ becomes 190,
    // so missed frames are counted rather than the schedule drifting.
    due.frames = static_cast<std::uint64_t>((now - next_) / period) + 1;
    due.last = next_ + static_cast<std::int64_t>(due.frames - 1) * period;
    next_ = due.last + period;
    return due;
}

std::optional<std::int64_t> Pacing::next() const {
    if (mode_ == PacingMode::Manual) {
        return std::nullopt;
    }
    return next_;
}

} // namespace v4l2double
