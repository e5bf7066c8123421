// The window procedures of the platform's controls; system_classes.cpp registers them.
#pragma once

#include "win/user.h"

namespace platform::controls {

WNDPROC buttonProcedure();
WNDPROC editProcedure();
WNDPROC staticProcedure();
WNDPROC trackbarProcedure();
WNDPROC tabControlProcedure();

} // namespace platform::controls
