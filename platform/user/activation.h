// Activation, focus and capture, with the messages each change sends. Call without the window
// manager's lock held: these send messages.
#pragma once

#include "win/user.h"

namespace platform::user {

// Makes the window (its top-level window) the calling thread's active window and the
// foreground window; WA_ACTIVE or WA_CLICKACTIVE. Null deactivates. Answers the old one.
HWND activate(HWND window, WORD how);
// Gives the calling thread's focus to the window (activating its top-level window first).
HWND setFocus(HWND window);
// The window is going away or out of sight: activation moves to another window of its thread
// (its owner first), the focus and capture leave it and its descendants.
void leaving(HWND window, bool destroying);

} // namespace platform::user
