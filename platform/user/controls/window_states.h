// The state a control or dialog keeps beside its window, by window handle. A window procedure
// makes its state at WM_NCCREATE and drops it at WM_NCDESTROY; callers hold the shared pointer
// across their work, so a window destroyed meanwhile (from inside a notification, say) leaves
// them a live object.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "kernel/instance.h"
#include "win/user.h"

namespace platform::controls {

template <class State> class WindowStates {
  public:
    std::shared_ptr<State> create(HWND window, State initial = State{}) {
        auto state = std::make_shared<State>(std::move(initial));
        std::lock_guard lock(mutex_);
        states_[window] = state;
        return state;
    }
    std::shared_ptr<State> find(HWND window) const {
        std::lock_guard lock(mutex_);
        auto it = states_.find(window);
        return it == states_.end() ? nullptr : it->second;
    }
    void erase(HWND window) {
        std::shared_ptr<State> last; // released outside the lock
        std::lock_guard lock(mutex_);
        auto it = states_.find(window);
        if (it != states_.end()) {
            last = std::move(it->second);
            states_.erase(it);
        }
    }

  private:
    mutable std::mutex mutex_;
    std::map<HWND, std::shared_ptr<State>> states_;
};

template <class State> WindowStates<State>& statesOf() {
    return service<WindowStates<State>>();
}

// A window procedure that keeps a State per window from WM_NCCREATE to WM_NCDESTROY and
// hands every message in between to Handle with it.
template <class State, LRESULT (*Handle)(HWND, State&, UINT, WPARAM, LPARAM)>
LRESULT statefulProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        statesOf<State>().create(window);
    } else if (message == WM_NCDESTROY) {
        statesOf<State>().erase(window);
    } else if (auto state = statesOf<State>().find(window)) {
        return Handle(window, *state, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace platform::controls
