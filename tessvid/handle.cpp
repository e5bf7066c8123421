// Opening and closing a camera handle.
#include <memory>
#include <new>

#include "discovery.h"
#include "monitor.h"
#include "open_handles.h"
#include "tessvid.h"

using namespace tessvid;

namespace {

// Sets bit 5 of the device control byte. When the read is refused the byte is unknown, and
// nothing is written rather than clearing the other bits.
void markControlByte(TsCamera* handle) {
    std::uint32_t buffer = 0;
    if (TsCommand1(handle, &buffer, TS_CMD_READ_CONTROL)) {
        buffer |= 0x20;
        TsCommand2(handle, &buffer, TS_CMD_WRITE_CONTROL);
    }
}

} // namespace

TESSVID_API TsCamera* TS_Open(HWND window, DWORD reserved) {
    std::unique_ptr<CameraAllocation> allocation(new (std::nothrow) CameraAllocation{});
    if (!allocation) {
        return nullptr;
    }
    TsCamera* handle = &allocation->record;
    handle->size = kRecordSize;
    handle->window = HandleToULong(window);

    DWORD error = 0;
    HANDLE device = TsOpenDevice(kTsCameraInterfaceClass, 0, &error);
    if (device == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    handle->device = HandleToULong(device);
    handle->worker = 0;
    handle->event = 0;
    handle->reserved = reserved;
    // Known from here on, so that the requests of the opening itself pass the validity check.
    rememberOpenHandle(handle);

    handle->eventMessage = RegisterWindowMessageA("TessvidEvent");
    handle->errorMessage = RegisterWindowMessageA("TsError");
    TsStartEventMonitor(handle);
    TsEnableNotify(handle, TS_NOTIFY_SHUTTER);
    TsEnableNotify(handle, TS_NOTIFY_DIRECTION);
    markControlByte(handle);

    handle->status = kStatusOk;
    return &allocation.release()->record;
}

TESSVID_API BOOL TS_Close(TsCamera* handle) {
    if (!TsIsValidHandle(handle)) {
        return FALSE;
    }
    if (handle->event != 0) {
        const std::uint32_t key = handle->window;
        if (!TsEventRequest(handle, IOCTL_TS_UNREGISTER_EVENT, &key, sizeof key)) {
            return FALSE; // still open, worker running; the caller may try again
        }
    }
    forgetOpenHandle(handle);
    std::unique_ptr<CameraAllocation> allocation(&allocationOf(handle));
    stopEventMonitor(*allocation);
    if (handle->event != 0) {
        CloseHandle(toHandle(handle->event));
    }
    CloseHandle(toHandle(handle->device));
    return TRUE;
}
