// The program's windows to assistive tools (screen readers, test drivers) over AT-SPI. A thread
// of the platform runs the bridge with its own GLib main loop, and only when the session has an
// accessibility bus; otherwise nothing starts and the window system's notices cost a look-up.
#pragma once

#include "win/windef.h"

namespace platform::access {

// Starts the bridge once the process shows its first top-level window, without delaying it.
PLATFORM_API void offerOnceShown();
// Stops the bridge; also done when the process ends.
PLATFORM_API void stopOffering();

} // namespace platform::access
