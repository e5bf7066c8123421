// Window destruction as the window manager does it on its own.
#pragma once

#include "user/window.h"

namespace platform::user {

// The window's thread has ended: the window goes without any message to it.
void vanish(Window& window);

} // namespace platform::user
