// The wheel from the keyboard anywhere, for a notebook without the wheel and while the status
// window is hidden:
//   Ctrl+Alt+Page Up      turn up one notch (previous entry, or the hint's "+")
//   Ctrl+Alt+Page Down    turn down one notch (next entry, or the hint's "-")
//   Ctrl+Alt+Enter        press
//   the same with Shift   the same on the shifted state's list (the command buttons)
//   Ctrl+Alt+Home         hide or show the status window
#pragma once

#include "win/user.h"

namespace turnix {

struct GlobalKey {
    enum class Action { None, Up, Down, Press, ShowHide };
    Action action = Action::None;
    bool shifted = false;
    UINT modifiers = 0;
    UINT virtualKey = 0;
};

// What the hot key with this id does; Action::None for an id that is not one of ours.
GlobalKey globalKeyOf(int id);
// Registers every global key for the status window; a key that another window holds already
// is left to it.
void registerGlobalKeys(HWND window);
void unregisterGlobalKeys(HWND window);

} // namespace turnix
