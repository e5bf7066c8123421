#include "monitor.h"

#include "display.h"
#include "tessvid.h"

namespace tessvid {
namespace {

constexpr SIZE_T kWorkerStack = 4096;

struct Notification {
    std::uint32_t kind;
    std::uint32_t value;
};

// Message code for a shutter value, and the freeze mode's overlay reaction.
DWORD onShutter(std::uint32_t value, HDC dc) {
    auto& flags = displayFlags();
    switch (value) {
    case 0:
        if (flags.freezeMode) {
            sendOverlayEscape(dc, TS_ESC_UNFREEZE);
        }
        return 4;
    case 1:
        return 3;
    case 5:
        if (flags.freezeMode) {
            if (IUnknown* target = flags.freezeTarget) {
                TS_Capture(target);
            }
            sendOverlayEscape(dc, TS_ESC_FREEZE);
        }
        return 1;
    case 7:
        return 2;
    default:
        return 0;
    }
}

// Message code for a direction value, and the mirror mode's overlay reaction.
DWORD onDirection(std::uint32_t value, HDC dc) {
    const bool mirror = displayFlags().mirrorMode != 0;
    switch (value) {
    case 0:
        if (mirror) {
            sendOverlayEscape(dc, TS_ESC_HFLIP_ON);
        }
        return 5;
    case 1:
        if (mirror) {
            sendOverlayEscape(dc, TS_ESC_HFLIP_OFF);
        }
        return 6;
    default:
        return 0;
    }
}

} // namespace

void stopEventMonitor(CameraAllocation& allocation) {
    TsCamera& record = allocation.record;
    if (record.worker != 0) {
        HANDLE worker = toHandle(record.worker);
        SetEvent(allocation.stopEvent);
        WaitForSingleObject(worker, INFINITE);
        CloseHandle(worker);
        record.worker = 0;
    }
    if (allocation.stopEvent != nullptr) {
        CloseHandle(allocation.stopEvent);
        allocation.stopEvent = nullptr;
    }
}

} // namespace tessvid

using namespace tessvid;

BOOL TsStartEventMonitor(TsCamera* handle) {
    char name[MAX_PATH];
    wsprintfA(name, "TessvidEvent%X", handle->window);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, name);
    if (event == nullptr) {
        // Nothing to wait on: no registration and no worker.
        handle->status = kStatusRefused;
        return FALSE;
    }
    handle->event = HandleToULong(event);

    const std::uint32_t request[] = {handle->window, handle->event};
    if (!TsEventRequest(handle, IOCTL_TS_REGISTER_EVENT, request, sizeof request)) {
        return FALSE;
    }
    auto& allocation = allocationOf(handle);
    allocation.stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE worker = allocation.stopEvent != nullptr
                        ? CreateThread(nullptr, kWorkerStack, TsEventWorker, handle, 0, nullptr)
                        : nullptr;
    handle->worker = HandleToULong(worker);
    handle->status = kStatusOk;
    return TRUE;
}

BOOL TsEnableNotify(TsCamera* handle, DWORD kind) {
    const std::uint32_t request[] = {handle->window, kind};
    return TsEventRequest(handle, IOCTL_TS_ENABLE_NOTIFY, request, sizeof request);
}

DWORD TsEventWorker(LPVOID parameter) {
    auto* record = static_cast<TsCamera*>(parameter);
    const HWND window = toWindow(record->window);
    const HANDLE device = toHandle(record->device);
    HANDLE waits[] = {allocationOf(record).stopEvent, toHandle(record->event)};
    HDC dc = GetDC(nullptr);

    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        std::uint32_t key = record->window;
        Notification notification{};
        DWORD returned = 0;
        if (!DeviceIoControl(device, IOCTL_TS_READ_NOTIFY, &key, sizeof key, &notification,
                             sizeof notification, &returned, nullptr)) {
            PostMessageA(window, record->errorMessage, 0, 1);
            continue;
        }
        DWORD code;
        if (notification.kind == TS_NOTIFY_SHUTTER) {
            code = onShutter(notification.value, dc);
        } else if (notification.kind == TS_NOTIFY_DIRECTION) {
            code = onDirection(notification.value, dc);
        } else {
            continue;
        }
        PostMessageA(window, record->eventMessage, code, 0);
    }
    ReleaseDC(nullptr, dc);
    return 0;
}
