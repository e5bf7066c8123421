// Tells the window station and the display that a top-level window changed (shown, hidden,
// moved, retitled, activated, re-iconed). Call with the window manager's lock held; does
// nothing for a child window.
#pragma once

#include "user/window.h"

namespace platform::user {

void announce(const Window& window);
void announce(HWND window);
void announceGone(HWND window);

} // namespace platform::user
