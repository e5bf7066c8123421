// What the bridge knows of a window, read through the window system's public calls from the
// bridge's own thread: texts come by messages the window's thread answers, and no lock of the
// window manager is held across threads.
#pragma once

#include <string>
#include <vector>

#include "access/window_kind.h"

namespace platform::access {

bool isTopLevel(HWND window);
Kind kindOfWindow(HWND window);
// The process's own top-level windows on the screen, top first.
std::vector<HWND> shownTopLevelWindows();
// The name an assistive tool reads for the window (its label or its own text).
std::string nameOfWindow(HWND window, Kind kind);
// What a dialog says: its labels' texts, one a line.
std::string textsOfDialog(HWND dialog);

} // namespace platform::access
