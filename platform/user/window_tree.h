// The window tree as callers walk it: the top-level windows of every process on the root in
// one Z order, and the children of this process's windows.
#pragma once

#include <vector>

#include "win/user.h"

namespace platform::user {

// Handle of the desktop window, parent of every top-level window of every process.
constexpr std::uintptr_t kDesktopValue = 0x8000;

// The top-level windows of all processes of the root, top of the Z order first.
std::vector<HWND> topLevelOrder();

// The deepest shown window of this process under a screen point; a disabled child stops the
// descent at its parent. Takes the window manager's lock itself.
HWND windowAt(POINT screen);

} // namespace platform::user
