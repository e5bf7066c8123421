#include "user/top_level.h"

#include "display/backend.h"
#include "user/input_state.h"
#include "user/window_station.h"
#include "user/window_table.h"

namespace platform::user {

void announce(const Window& window) {
    if (window.parent != nullptr) {
        return;
    }
    station().publish(window);
    display::SurfaceState state;
    state.window = window.handle();
    state.title = window.title;
    state.rect = window.rect;
    state.visible = (window.style & WS_VISIBLE) != 0;
    state.iconic = (window.style & WS_MINIMIZE) != 0;
    state.active = inputState().foreground == window.handle();
    state.smallIcon = window.smallIcon;
    state.bigIcon = window.bigIcon;
    display::backend().surfaceChanged(state);
}

void announce(HWND handle) {
    if (const Window* window = windows().get(handle)) {
        announce(*window);
    }
}

void announceGone(HWND window) {
    display::backend().surfaceDestroyed(window);
}

} // namespace platform::user
