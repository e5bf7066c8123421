// What every control does with its parent: commands, notifications and the colour question.
#pragma once

#include <string>

#include "win/commctrl.h"

namespace platform::controls {

int controlId(HWND control);
DWORD styleOf(HWND control);

// WM_COMMAND to the parent: the id in the low word, the code in the high word, the control in
// lParam.
void commandToParent(HWND control, WORD code);

// WM_NOTIFY to the parent with the header filled in; answers the parent's result.
LRESULT notifyParent(HWND control, NMHDR& header, UINT code);

// Asks the parent for the control's brush with a WM_CTLCOLOR* message; null when the parent
// leaves the choice to the control.
HBRUSH askParentForBrush(HWND control, HDC dc, UINT colorMessage);

POINT pointOf(LPARAM lParam);
std::string windowText(HWND window);
RECT clientRectOf(HWND window);

} // namespace platform::controls
