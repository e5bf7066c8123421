// Power and session notices and the keep-awake request. The notices are sent (not posted) to
// every top-level window of the process, each on its own thread, and their answers collected.
// This machine has no logind to listen to, so tests inject them here; a desktop watcher would
// call the same functions.
#pragma once

#include <vector>

#include "win/power.h"
#include "win/user.h"

namespace platform::session {

struct Answer {
    HWND window;
    LRESULT result;
};

// WM_POWERBROADCAST with the event (PBT_...) and its data, to every top-level window.
PLATFORM_API std::vector<Answer> powerBroadcast(WPARAM event, LPARAM data = 0);

// WM_QUERYENDSESSION (lParam 0 for a shutdown, ENDSESSION_LOGOFF for a log-off). As the system
// does, it stops at the first window that answers FALSE; then every window asked gets
// WM_ENDSESSION telling whether the session ends (all agreed) or goes on.
PLATFORM_API std::vector<Answer> queryEndSession(LPARAM flags = 0);

// The execution state a thread last asked for with ES_CONTINUOUS (ES_CONTINUOUS alone when it
// asked for nothing or has ended).
PLATFORM_API DWORD executionState(DWORD threadId);
// Whether any live thread keeps the system or the display awake.
PLATFORM_API bool keepAwakeRequested();

} // namespace platform::session
