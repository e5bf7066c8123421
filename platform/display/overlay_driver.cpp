#include "display/overlay_driver.h"

#include "kernel/instance.h"

namespace platform::display {

bool OverlayDriver::apply(DWORD code) {
    switch (code) {
    case kOverlayHFlipOn:
        switches_.fetch_or(kHFlip, std::memory_order_acq_rel);
        return true;
    case kOverlayHFlipOff:
        switches_.fetch_and(~kHFlip, std::memory_order_acq_rel);
        return true;
    case kOverlayFreeze:
        switches_.fetch_or(kFrozen, std::memory_order_acq_rel);
        return true;
    case kOverlayUnfreeze:
        switches_.fetch_and(~kFrozen, std::memory_order_acq_rel);
        return true;
    case kOverlaySingleBufferOn:
        switches_.fetch_or(kSingleBuffer, std::memory_order_acq_rel);
        return true;
    case kOverlaySingleBufferOff:
        switches_.fetch_and(~kSingleBuffer, std::memory_order_acq_rel);
        return true;
    case kOverlayDefaults:
        switches_.store(0, std::memory_order_release);
        return true;
    default:
        return false;
    }
}

OverlayState OverlayDriver::state() const {
    const DWORD bits = switches_.load(std::memory_order_acquire);
    return OverlayState{(bits & kHFlip) != 0, (bits & kFrozen) != 0, (bits & kSingleBuffer) != 0};
}

void OverlayDriver::record(DWORD code, DWORD threadId) {
    std::lock_guard lock(logMutex_);
    if (log_.size() == kLogLimit) {
        log_.pop_front();
    }
    log_.push_back({code, threadId});
}

std::vector<OverlayEscapeRecord> OverlayDriver::log(bool clear) {
    std::lock_guard lock(logMutex_);
    std::vector<OverlayEscapeRecord> copy(log_.begin(), log_.end());
    if (clear) {
        log_.clear();
    }
    return copy;
}

void OverlayDriver::reset() {
    switches_.store(0, std::memory_order_release);
    std::lock_guard lock(logMutex_);
    log_.clear();
}

OverlayDriver& overlayDriver() {
    return service<OverlayDriver>();
}

} // namespace platform::display

namespace platform {

PLATFORM_API OverlayState overlayState() {
    return display::overlayDriver().state();
}

PLATFORM_API std::vector<OverlayEscapeRecord> overlayEscapeLog() {
    return display::overlayDriver().log(false);
}

PLATFORM_API std::vector<OverlayEscapeRecord> takeOverlayEscapeLog() {
    return display::overlayDriver().log(true);
}

PLATFORM_API void resetOverlay() {
    display::overlayDriver().reset();
}

} // namespace platform
