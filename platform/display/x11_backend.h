// The X11 display: one X window per shown top-level window, showing the window's image, and
// one thread that turns the X server's events into the window manager's input.
#pragma once

#include <memory>

#include "display/backend.h"

namespace platform::display {

// Nothing when the server cannot be reached or shows no true-colour visual.
std::unique_ptr<Backend> makeX11Backend(const char* displayName);

} // namespace platform::display
