// The camera driver's persisted parameters, read from its parameters key under
// HKEY_LOCAL_MACHINE (chosen by the platform family). The program only reads them.
#pragma once

#include "win/windef.h"

// Sentinel for a value (or key, or platform family) that cannot be read.
inline constexpr DWORD kDriverParameterMissing = 255;

// The value `name` as a 32-bit number, read afresh each call; kDriverParameterMissing when it
// cannot be read (no key, no value, or data longer than 4 bytes). Shorter data fills the low
// bytes; the type is not looked at.
DWORD ReadDriverParameter(LPCSTR name);

// The key path for a platform identifier of GetVersionExA, or null for an unknown family.
LPCSTR DriverParametersKey(DWORD platformId);
