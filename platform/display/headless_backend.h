// The headless display: it keeps what it would show, one surface per top-level window, and
// takes its input from injection. A real display builds on it, so that both answer the same
// surfaces in the same order.
#pragma once

#include <map>
#include <mutex>

#include "display/backend.h"

namespace platform::display {

class HeadlessBackend : public Backend {
  public:
    void surfaceChanged(const SurfaceState& state) override;
    void surfaceDestroyed(HWND window) override;
    void surfacePainted(HWND, const RECT&) override {}
    // Ordered by the window manager's Z order, top first.
    std::vector<SurfaceState> surfaces() const override;
    bool input(const InputEvent& event) override { return deliverInput(event); }

  private:
    mutable std::mutex mutex_;
    std::map<HWND, SurfaceState> surfaces_;
};

} // namespace platform::display
