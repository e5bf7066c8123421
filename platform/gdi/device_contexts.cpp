#include "gdi/device_contexts.h"

#include "kernel/instance.h"
#include "platform/overlay.h"

namespace platform::gdi {
namespace {

// A range of their own, away from window and kernel handles, so that mixing them up fails.
constexpr std::uintptr_t kFirstHandle = 0x40000000;
constexpr std::uintptr_t kHandleStep = 4;
constexpr std::uintptr_t kLastHandle = 0x7FFFFFFC;

} // namespace

HDC DeviceContexts::allocateHandle() {
    for (;;) {
        next_ = (next_ == 0 || next_ >= kLastHandle) ? kFirstHandle : next_ + kHandleStep;
        if (contexts_.find(next_) == contexts_.end()) {
            return reinterpret_cast<HDC>(next_);
        }
    }
}

HDC DeviceContexts::take(HWND window, const RECT& paint) {
    auto context = std::make_shared<DeviceContext>();
    context->window = window;
    context->paint = paint;
    std::lock_guard lock(mutex_);
    const HDC dc = allocateHandle();
    contexts_.emplace(reinterpret_cast<std::uintptr_t>(dc), std::move(context));
    return dc;
}

bool DeviceContexts::give(HWND window, HDC dc) {
    std::lock_guard lock(mutex_);
    auto it = contexts_.find(reinterpret_cast<std::uintptr_t>(dc));
    if (it == contexts_.end() || it->second->window != window) {
        return false;
    }
    contexts_.erase(it);
    return true;
}

std::shared_ptr<DeviceContext> DeviceContexts::find(HDC dc) const {
    std::lock_guard lock(mutex_);
    auto it = contexts_.find(reinterpret_cast<std::uintptr_t>(dc));
    return it == contexts_.end() ? nullptr : it->second;
}

std::size_t DeviceContexts::taken() const {
    std::lock_guard lock(mutex_);
    return contexts_.size();
}

DeviceContexts& deviceContexts() {
    return service<DeviceContexts>();
}

} // namespace platform::gdi

namespace platform {

PLATFORM_API std::size_t takenDeviceContexts() {
    return gdi::deviceContexts().taken();
}

} // namespace platform
