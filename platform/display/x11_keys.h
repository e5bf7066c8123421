// X key symbols as the virtual keys the window manager reads.
#pragma once

#include "win/user.h"

namespace platform::display {

// The virtual key of an unshifted X key symbol (level 0 of the key), or 0 for a key the
// platform does not know. Letters answer their capital, as virtual keys do.
UINT virtualKeyFromKeysym(unsigned long keysym);

} // namespace platform::display
