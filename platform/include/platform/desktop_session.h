// The desktop session, heard by the process: logind's sleep, shutdown and end of the session,
// the keep-awake request as the desktop's inhibitors, SIGTERM, SIGHUP and SIGINT, and the loss
// of the display. A thread of the platform listens and turns each into the notices the windows
// get (WM_POWERBROADCAST, WM_QUERYENDSESSION, WM_ENDSESSION); it never runs a window's
// procedure itself. Where there is no bus, one line on standard error says so, and signals and
// the display are still heard.
#pragma once

#include "win/windef.h"

namespace platform::session {

// Starts listening, once per process, and returns when the locks are taken and the signals
// are heard.
PLATFORM_API void listenToDesktop();
// Starts listening when the process first shows a top-level window, without delaying it; a
// program that ends before (a second copy giving way to the first) never listens.
PLATFORM_API void listenOnceShown();
// Stops listening and gives back every inhibitor; also done when the process ends.
PLATFORM_API void stopListening();

} // namespace platform::session
