// The window system tells the desktop bridge that a top-level window is on the screen, which
// starts the bridge when the program asked for it (listenOnceShown).
#pragma once

namespace platform::session {

void windowShown();

} // namespace platform::session
