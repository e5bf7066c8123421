/*
 * Per-thread last error, starting at 0 on every thread.
 */
#include "win/kernel.h"

namespace {
thread_local DWORD lastError = 0;
}

extern "C" {

PLATFORM_API DWORD GetLastError() {
    return lastError;
}

PLATFORM_API void SetLastError(DWORD error) {
    lastError = error;
}
}
