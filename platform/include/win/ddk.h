// What the device layer offers the drivers it loads in-process: the kernel calls a driver
// uses on objects of its callers (an event handle passed in a request), and the driver
// interface itself.
//
// A driver is a shared object registered as a service (HKEY_LOCAL_MACHINE
// "System\CurrentControlSet\Services\<name>", value "ImagePath" = the shared object's full
// path). It exports DriverEntry, which answers its dispatch table. The device layer loads the
// driver with LoadLibraryA when a device of the service is first opened, starts it once per
// process and stops it when it is unloaded: at process exit, when the platform root changes,
// or on request while none of its files is open.
#pragma once

#include "win/windef.h"

using NTSTATUS = LONG;
using ACCESS_MASK = DWORD;
using KPROCESSOR_MODE = CHAR;
using KPRIORITY = LONG;
using PVOID = void*;

#define STATUS_SUCCESS (static_cast<NTSTATUS>(0x00000000L))
#define STATUS_INVALID_HANDLE (static_cast<NTSTATUS>(0xC0000008L))
#define STATUS_INVALID_PARAMETER (static_cast<NTSTATUS>(0xC000000DL))
#define STATUS_OBJECT_TYPE_MISMATCH (static_cast<NTSTATUS>(0xC0000024L))
#define NT_SUCCESS(status) (static_cast<NTSTATUS>(status) >= 0)

#define KernelMode 0
#define UserMode 1
#define EVENT_MODIFY_STATE 0x0002u
#define IO_NO_INCREMENT 0

struct OBJECT_TYPE;
using POBJECT_TYPE = OBJECT_TYPE*;
struct KEVENT;
using PRKEVENT = KEVENT*;
using PKEVENT = KEVENT*;
struct OBJECT_HANDLE_INFORMATION {
    ULONG HandleAttributes;
    ACCESS_MASK GrantedAccess;
};
using POBJECT_HANDLE_INFORMATION = OBJECT_HANDLE_INFORMATION*;

extern "C" {
// The object type of events, to check a handle against.
PLATFORM_API extern POBJECT_TYPE* ExEventObjectType;

// Takes a reference on the object behind a handle of the calling process; the object stays
// valid, whatever the process does with its handle, until ObDereferenceObject.
PLATFORM_API NTSTATUS ObReferenceObjectByHandle(HANDLE handle, ACCESS_MASK desiredAccess,
                                                POBJECT_TYPE objectType, KPROCESSOR_MODE accessMode,
                                                PVOID* object,
                                                POBJECT_HANDLE_INFORMATION handleInformation);
PLATFORM_API void ObDereferenceObject(PVOID object);
// Signals a referenced event as SetEvent does; answers its previous state.
PLATFORM_API LONG KeSetEvent(PRKEVENT event, KPRIORITY increment, BOOLEAN wait);
}

// The driver interface. Every call may come from any thread, several at once.
struct DRIVER_DISPATCH {
    DWORD Size; // sizeof(DRIVER_DISPATCH)
    // Starts the driver in this process for its service; answers its context, null when it
    // cannot start.
    PVOID (*Start)(LPCSTR serviceName);
    // Stops it: pending work is finished; files still open are gone with it.
    void (*Stop)(PVOID context);
    // Opens a file on one of its devices, by the device path registered for it; answers 0
    // or the Windows error number of the failure.
    DWORD (*Open)(PVOID context, LPCSTR devicePath, DWORD access, PVOID* file);
    void (*Close)(PVOID context, PVOID file);
    // A buffered device I/O control request: the input is read before the output is written
    // (they are the device layer's own buffers). Answers 0 with the count of output bytes
    // written in *returned, or the Windows error number of the failure.
    DWORD(*IoControl)
    (PVOID context, PVOID file, DWORD code, LPCVOID input, DWORD inputSize, LPVOID output,
     DWORD outputSize, LPDWORD returned);
};
using PDRIVER_ENTRY = const DRIVER_DISPATCH* (*)();
#define DRIVER_ENTRY_NAME "DriverEntry"
