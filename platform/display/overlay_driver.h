// The driver side of the video overlay: the switches as bits of one word, so readers take all
// three in one atomic load, and the log of escapes received.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/overlay.h"

namespace platform::display {

class OverlayDriver {
  public:
    // Applies one code; false for a code the driver does not know (nothing changes then).
    bool apply(DWORD code);
    OverlayState state() const;
    void record(DWORD code, DWORD threadId);
    std::vector<OverlayEscapeRecord> log(bool clear);
    void reset();

  private:
    static constexpr DWORD kHFlip = 1;
    static constexpr DWORD kFrozen = 2;
    static constexpr DWORD kSingleBuffer = 4;
    // Enough for any test and for a long session, without growing for ever.
    static constexpr std::size_t kLogLimit = 4096;

    std::atomic<DWORD> switches_{0};
    std::mutex logMutex_;
    std::deque<OverlayEscapeRecord> log_;
};

OverlayDriver& overlayDriver();

} // namespace platform::display
