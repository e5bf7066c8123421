#include "user/top_level.h"

#include "access/changes.h"
#include "display/backend.h"
#include "gdi/non_client.h"
#include "platform/screenshot.h"
#include "session/window_shown.h"
#include "user/geometry.h"
#include "user/input_state.h"
#include "user/popup_menu.h"
#include "user/window_station.h"
#include "user/window_table.h"

namespace platform::user {

void announce(const Window& window) {
    if (window.parent != nullptr) {
        return;
    }
    station().publish(window);
    display::SurfaceState state;
    state.kind = window.windowClass().name == kMenuClass    ? display::SurfaceKind::Menu
                 : (window.exStyle & WS_EX_TOOLWINDOW) != 0 ? display::SurfaceKind::Tool
                                                            : display::SurfaceKind::Normal;
    state.window = window.handle();
    state.title = window.title;
    state.rect = window.rect;
    state.visible = (window.style & WS_VISIBLE) != 0;
    state.iconic = (window.style & WS_MINIMIZE) != 0;
    state.active = inputState().foreground == window.handle();
    state.smallIcon = window.smallIcon;
    state.bigIcon = window.bigIcon;
    display::backend().surfaceChanged(state);

    gdi::FrameLook look;
    look.window = window.handle();
    look.style = window.style;
    look.exStyle = window.exStyle;
    look.title = window.title;
    look.visible = state.visible;
    look.active = state.active;
    look.smallIcon = window.smallIcon != nullptr                 ? window.smallIcon
                     : window.windowClass().smallIcon != nullptr ? window.windowClass().smallIcon
                                                                 : window.bigIcon;
    look.size = SIZE{width(window.rect), height(window.rect)};
    look.client = clientArea(window);
    look.closeBox = closeBox(window);
    gdi::paintFrame(look);
    if (look.visible) {
        armScreenshots();
        session::windowShown();
        access::windowShown();
    }
    access::notify(window.handle(), access::Change::TopLevel);
}

void announce(HWND handle) {
    if (const Window* window = windows().get(handle)) {
        announce(*window);
    }
}

void announceGone(HWND window) {
    display::backend().surfaceDestroyed(window);
    gdi::forgetFrame(window);
}

} // namespace platform::user
