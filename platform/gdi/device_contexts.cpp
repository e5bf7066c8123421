#include "gdi/device_contexts.h"

#include <utility>

#include "display/backend.h"
#include "gdi/surfaces.h"
#include "kernel/instance.h"
#include "platform/overlay.h"
#include "user/paint_target.h"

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

HDC DeviceContexts::take(HWND window, const RECT& paint, bool paintOnly, ContextArea area) {
    auto context = std::make_shared<DeviceContext>();
    context->window = window;
    context->paint = paint;
    if (window != nullptr) {
        const auto targetArea =
            area == ContextArea::Client ? user::TargetArea::Client : user::TargetArea::Window;
        if (auto target = user::paintTarget(window, targetArea, paintOnly ? &paint : nullptr)) {
            context->top = target->top;
            context->origin = target->origin;
            context->clip = std::move(target->clip);
            context->font = target->font;
            context->bounds = target->bounds;
            if (!context->clip.empty()) {
                context->surface =
                    surfaces().ensure(target->top, target->topSize.cx, target->topSize.cy);
            }
        }
    }
    std::lock_guard lock(mutex_);
    const HDC dc = allocateHandle();
    contexts_.emplace(reinterpret_cast<std::uintptr_t>(dc), std::move(context));
    return dc;
}

bool DeviceContexts::give(HWND window, HDC dc) {
    std::shared_ptr<DeviceContext> context;
    {
        std::lock_guard lock(mutex_);
        auto it = contexts_.find(reinterpret_cast<std::uintptr_t>(dc));
        if (it == contexts_.end() || it->second->window != window) {
            return false;
        }
        context = std::move(it->second);
        contexts_.erase(it);
    }
    flushTouched(*context);
    return true;
}

void flushTouched(DeviceContext& context) {
    const RECT area = std::exchange(context.touched, RECT{});
    if (context.top != nullptr && area.right > area.left && area.bottom > area.top) {
        display::backend().surfacePainted(context.top, area);
    }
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
