// The items a window draws itself and tells through messages: a tab control's page tabs
// (TCM_GETITEMCOUNT, TCM_GETITEMA, TCM_GETCURSEL) and a list's lines (LB_GETCOUNT, LB_GETTEXT,
// LB_GETCURSEL), which the thumb wheel's status window answers.
#pragma once

#include <atk/atk.h>

#include <string>

#include "access/window_kind.h"

namespace platform::access {

int itemCount(HWND owner, Kind ownerKind);
// The selected item's index, or -1.
int selectedItem(HWND owner, Kind ownerKind);
std::string itemText(HWND owner, Kind ownerKind, int index);

// A new reference: the item's object, whose name and states are read when asked.
AtkObject* newItem(AtkObject* parent, HWND owner, Kind ownerKind, int index);

} // namespace platform::access
