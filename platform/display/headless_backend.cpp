// The headless display: it keeps what it would show, one surface per top-level window, and
// takes its input from injection. Surfaces are ordered by the window manager's Z order when
// asked for.
#include <algorithm>
#include <map>
#include <mutex>

#include "display/backend.h"
#include "kernel/instance.h"

namespace platform::display {
namespace {

class HeadlessBackend final : public Backend {
  public:
    void surfaceChanged(const SurfaceState& state) override {
        std::lock_guard lock(mutex_);
        surfaces_[state.window] = state;
    }

    void surfaceDestroyed(HWND window) override {
        std::lock_guard lock(mutex_);
        surfaces_.erase(window);
    }

    std::vector<SurfaceState> surfaces() const override {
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

    bool input(const InputEvent& event) override { return deliverInput(event); }

  private:
    mutable std::mutex mutex_;
    std::map<HWND, SurfaceState> surfaces_;
};

} // namespace

Backend& backend() {
    return service<HeadlessBackend>();
}

} // namespace platform::display
