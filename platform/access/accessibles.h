// The ATK objects: one per window, typed by what the window is (a slider carries AtkValue, a
// button AtkAction, a read-only edit AtkText, a top-level window AtkWindow), the page tabs of a
// tab control, and the application at the root.
#pragma once

#include <atk/atk.h>

#include "access/window_kind.h"

namespace platform::access {

// A new reference.
AtkObject* newWindowAccessible(HWND window, Kind kind);
AtkObject* newApplicationAccessible();

HWND windowOf(AtkObject* object);
Kind kindOf(AtkObject* object);
// A tab control's page tabs or a list's items follow its selection.
void selectionChanged(AtkObject* owner);
// A list's items came, went or were renamed.
void itemsChanged(AtkObject* owner);

} // namespace platform::access
