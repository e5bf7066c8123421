// The camera event monitor: a named event the driver signals, and one worker per handle that
// turns notifications into window messages and overlay escapes.
#pragma once

#include "camera.h"

namespace tessvid {

// What the library keeps beside the 36-byte record the caller holds: the record comes first,
// so the caller's pointer is also the allocation's.
struct CameraAllocation {
    TsCamera record;
    // Asks the worker to end; the record's layout has no room for it.
    HANDLE stopEvent;
};
static_assert(offsetof(CameraAllocation, record) == 0);

inline CameraAllocation& allocationOf(TsCamera* handle) {
    return *reinterpret_cast<CameraAllocation*>(handle);
}

// Ends the worker and waits until it has ended, so it posts nothing afterwards.
void stopEventMonitor(CameraAllocation& allocation);

} // namespace tessvid

BOOL TsStartEventMonitor(TsCamera* handle);
BOOL TsEnableNotify(TsCamera* handle, DWORD kind);
DWORD TsEventWorker(LPVOID record);
