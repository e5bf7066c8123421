// The program's retry rule for camera writes: repeat while the reply's low byte is non-zero, at
// most kWriteAttempts calls, kWriteRetryPauseMs apart.
#pragma once

#include "tessvid.h"
#include "win/windef.h"

inline constexpr int kWriteAttempts = 100;
inline constexpr DWORD kWriteRetryPauseMs = 25;

using CameraSetter = DWORD (*)(TsCamera* handle, int value);

// Writes `value` through `setter` under the rule; answers the last reply's low byte.
BYTE WriteWithRetry(CameraSetter setter, TsCamera* handle, BYTE value);
