#include "display/headless_backend.h"

#include <algorithm>

namespace platform::display {

void HeadlessBackend::surfaceChanged(const SurfaceState& state) {
    std::lock_guard lock(mutex_);
    surfaces_[state.window] = state;
}

void HeadlessBackend::surfaceDestroyed(HWND window) {
    std::lock_guard lock(mutex_);
    surfaces_.erase(window);
}

std::vector<SurfaceState> HeadlessBackend::surfaces() const {
    std::vector<SurfaceState> all;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [window, state] : surfaces_) {
            all.push_back(state);
        }
    }
    // Top of the Z order first, as the window manager walks it.
    std::vector<SurfaceState> ordered;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const SurfaceState& s) { return s.window == window; });
        if (it != all.end()) {
            ordered.push_back(*it);
        }
    }
    return ordered;
}

} // namespace platform::display
