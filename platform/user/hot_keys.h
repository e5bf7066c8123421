// Hot keys registered with RegisterHotKey: the input router asks here first for every key it
// delivers.
#pragma once

#include "user/queued_input.h"

namespace platform::user {

// When a key pressed with the modifiers in `keys` is a registered hot key, posts WM_HOTKEY to
// its window and answers true: the key press then reaches no other window.
bool takeHotKey(UINT virtualKey, const KeyboardState& keys, bool repeat);

} // namespace platform::user
