// Pop-up menus on the screen: the menu window, and the loop that runs while a menu is open.
// The menu takes the mouse (capture) and reads the thread's keys before they reach any window;
// it never takes the activation, so the owner's caption stays active under it.
#pragma once

#include <optional>

#include "win/user.h"

namespace platform::user {

inline constexpr const char* kMenuClass = "#32768";
WNDPROC menuWindowProcedure();

// Opens the menu at the point (TPM_ alignment flags), runs it until a choice or a cancel and
// answers the chosen command, or 0.
UINT trackPopupMenu(HMENU menu, UINT flags, POINT at, HWND owner, bool fromKeyboard);

// The window's system menu, below its icon or at a point (a right click on the caption); a
// choice reaches the window as WM_SYSCOMMAND.
void showSystemMenu(HWND window, std::optional<POINT> at, bool fromKeyboard);

} // namespace platform::user
