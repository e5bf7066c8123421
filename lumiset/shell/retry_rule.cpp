// The retry rule of camera writes.
#include "shell/retry_rule.h"

#include "win/kernel.h"

BYTE WriteWithRetry(CameraSetter setter, TsCamera* handle, BYTE value) {
    BYTE result = static_cast<BYTE>(setter(handle, value));
    for (int attempt = 1; result != 0 && attempt < kWriteAttempts; ++attempt) {
        Sleep(kWriteRetryPauseMs);
        result = static_cast<BYTE>(setter(handle, value));
    }
    return result;
}
