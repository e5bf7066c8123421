// Solid brushes, the system colour brushes, and the context colours of text drawing.
#include "gdi/brushes.h"

#include "gdi/device_contexts.h"
#include <utility>

#include "kernel/instance.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::gdi {
namespace {

// A range of their own, away from windows, contexts and kernel handles.
constexpr std::uintptr_t kFirstBrush = 0x50000000;
constexpr std::uintptr_t kBrushStep = 4;
constexpr int kSystemColours = COLOR_INFOBK + 1;

} // namespace

HBRUSH Brushes::create(COLORREF colour) {
    std::lock_guard lock(mutex_);
    next_ = next_ == 0 ? kFirstBrush : next_ + kBrushStep;
    brushes_.emplace(next_, Brush{colour & 0x00FFFFFF, false});
    return reinterpret_cast<HBRUSH>(next_);
}

HBRUSH Brushes::system(int index) {
    if (index < 0 || index >= kSystemColours) {
        return nullptr;
    }
    const COLORREF colour = GetSysColor(index);
    std::lock_guard lock(mutex_);
    auto& brush = systemBrushes_[index];
    if (brush == nullptr) {
        next_ = next_ == 0 ? kFirstBrush : next_ + kBrushStep;
        brushes_.emplace(next_, Brush{colour, true});
        brush = reinterpret_cast<HBRUSH>(next_);
    }
    return brush;
}

bool Brushes::destroy(HBRUSH brush) {
    std::lock_guard lock(mutex_);
    auto it = brushes_.find(reinterpret_cast<std::uintptr_t>(brush));
    if (it == brushes_.end()) {
        return false;
    }
    if (!it->second.system) {
        brushes_.erase(it);
    }
    return true;
}

std::optional<COLORREF> Brushes::colourOf(HBRUSH brush) const {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= static_cast<std::uintptr_t>(kSystemColours)) {
        return GetSysColor(static_cast<int>(value - 1));
    }
    std::lock_guard lock(mutex_);
    auto it = brushes_.find(value);
    if (it == brushes_.end()) {
        return std::nullopt;
    }
    return it->second.colour;
}

Brushes& brushes() {
    return service<Brushes>();
}

} // namespace platform::gdi

namespace {

// Runs `change` on the context, answering `none` for a context that is not there.
template <class T, class Change> T withContext(HDC dc, T none, Change change) {
    auto context = platform::gdi::deviceContexts().find(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return none;
    }
    return change(*context);
}

} // namespace

extern "C" {

PLATFORM_API COLORREF SetBkColor(HDC dc, COLORREF colour) {
    return withContext(dc, CLR_INVALID, [colour](platform::gdi::DeviceContext& context) {
        return std::exchange(context.background, colour);
    });
}

PLATFORM_API COLORREF GetBkColor(HDC dc) {
    return withContext(dc, CLR_INVALID,
                       [](platform::gdi::DeviceContext& context) { return context.background; });
}

PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF colour) {
    return withContext(dc, CLR_INVALID, [colour](platform::gdi::DeviceContext& context) {
        return std::exchange(context.text, colour);
    });
}

PLATFORM_API COLORREF GetTextColor(HDC dc) {
    return withContext(dc, CLR_INVALID,
                       [](platform::gdi::DeviceContext& context) { return context.text; });
}

PLATFORM_API int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return withContext(dc, 0, [mode](platform::gdi::DeviceContext& context) {
        return std::exchange(context.backgroundMode, mode);
    });
}

PLATFORM_API int GetBkMode(HDC dc) {
    return withContext(
        dc, 0, [](platform::gdi::DeviceContext& context) { return context.backgroundMode; });
}

PLATFORM_API HBRUSH CreateSolidBrush(COLORREF colour) {
    return platform::gdi::brushes().create(colour);
}

PLATFORM_API HBRUSH GetSysColorBrush(int index) {
    return platform::gdi::brushes().system(index);
}

PLATFORM_API BOOL DeleteObject(HGDIOBJ object) {
    return platform::gdi::brushes().destroy(static_cast<HBRUSH>(object)) ? TRUE : FALSE;
}
}
