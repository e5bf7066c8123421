// The end of the session as the windows see it: the query and the notice, then every window
// closed in order, so that each saves what it keeps and the program's loops end.
#pragma once

#include "win/user.h"

namespace platform::session {

// flags as WM_QUERYENDSESSION's lParam (0 for a shutdown, ENDSESSION_LOGOFF, ...).
void endSessionAndClose(LPARAM flags);

} // namespace platform::session
