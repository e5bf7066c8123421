// Moving, sizing, restacking, showing and hiding, with the messages they send. Call without
// the window manager's lock held.
#pragma once

#include "win/user.h"

namespace platform::user {

BOOL setWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL showWindow(HWND window, int command);

} // namespace platform::user
