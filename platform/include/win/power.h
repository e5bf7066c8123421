// The keep-awake request of a thread. The power and session notices themselves are window
// messages (win/user.h).
#pragma once

#include "win/windef.h"

#define ES_SYSTEM_REQUIRED 0x00000001u
#define ES_DISPLAY_REQUIRED 0x00000002u
#define ES_USER_PRESENT 0x00000004u
#define ES_AWAYMODE_REQUIRED 0x00000040u
#define ES_CONTINUOUS 0x80000000u

using EXECUTION_STATE = DWORD;

extern "C" {
// With ES_CONTINUOUS the state stays until the thread changes it or ends; without, it is a
// one-time nudge that changes nothing kept. Answers the previous state, 0 for unknown flags.
PLATFORM_API EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags);
}
