// Platform settings that tests and the environment may change.
#pragma once

#include "win/windef.h"

namespace platform {

// The platform family that GetVersionExA answers: 2 (NT) by default, 1 (9x) or another value
// from VISTREL_PLATFORM_FAMILY or from this call.
PLATFORM_API void setPlatformFamily(DWORD family);
PLATFORM_API DWORD platformFamily();

} // namespace platform
