// Programs that draw their own lists tell the accessibility bridge of changes it cannot see.
#include "access/changes.h"
#include "win/user.h"

extern "C" {

PLATFORM_API void NotifyWinEvent(DWORD event, HWND window, LONG object, LONG) {
    using platform::access::Change;
    if (window == nullptr || object != OBJID_CLIENT) {
        return;
    }
    switch (event) {
    case EVENT_OBJECT_SELECTION:
        platform::access::notify(window, Change::Selection);
        break;
    case EVENT_OBJECT_REORDER:
        platform::access::notify(window, Change::Items);
        break;
    default:
        break;
    }
}
}
