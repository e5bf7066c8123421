// The COM runtime: apartments, in-process class creation through the registry, task memory,
// class factories and GUID text.
#pragma once

#include "win/com.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// Creation contexts. Only in-process servers (and handlers, which name the same servers here)
// exist on this platform.
#define CLSCTX_INPROC_SERVER 0x1u
#define CLSCTX_INPROC_HANDLER 0x2u
#define CLSCTX_LOCAL_SERVER 0x4u
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)

// Apartment models of CoInitializeEx.
#define COINIT_MULTITHREADED 0x0u
#define COINIT_APARTMENTTHREADED 0x2u

#define REGDB_E_CLASSNOTREG (static_cast<HRESULT>(0x80040154L))
#define CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110L))
#define CLASS_E_CLASSNOTAVAILABLE (static_cast<HRESULT>(0x80040111L))
#define CO_E_NOTINITIALIZED (static_cast<HRESULT>(0x800401F0L))
#define CO_E_DLLNOTFOUND (static_cast<HRESULT>(0x800401F8L))
#define CO_E_ERRORINDLL (static_cast<HRESULT>(0x800401F9L))
#define CO_E_CLASSSTRING (static_cast<HRESULT>(0x800401F3L))
#define RPC_E_CHANGED_MODE (static_cast<HRESULT>(0x80010106L))
#define E_ACCESSDENIED (static_cast<HRESULT>(0x80070005L))

// An error number of the system as a failure result.
#define HRESULT_FROM_WIN32(error)                                                                  \
    (static_cast<HRESULT>(error) <= 0                                                              \
         ? static_cast<HRESULT>(error)                                                             \
         : static_cast<HRESULT>((static_cast<DWORD>(error) & 0xFFFFu) | 0x80070000u))

extern "C" {
PLATFORM_API extern const IID IID_IClassFactory;
}

struct IClassFactory : IUnknown {
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) = 0;
    STDMETHOD(LockServer)(BOOL lock) = 0;

  protected:
    ~IClassFactory() = default;
};
using LPCLASSFACTORY = IClassFactory*;

// What an in-process server module exports, by these names.
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID, REFIID, void**);
using LPFNCANUNLOADNOW = HRESULT (*)();
#define DLL_GET_CLASS_OBJECT_NAME "DllGetClassObject"
#define DLL_CAN_UNLOAD_NOW_NAME "DllCanUnloadNow"
#define DLL_REGISTER_SERVER_NAME "DllRegisterServer"

extern "C" {

PLATFORM_API HRESULT CoInitialize(LPVOID reserved);
PLATFORM_API HRESULT CoInitializeEx(LPVOID reserved, DWORD model);
PLATFORM_API void CoUninitialize();

PLATFORM_API HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                                      LPVOID* object);
PLATFORM_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID reserved, REFIID iid,
                                      LPVOID* object);
// Unloads the server modules that answer DllCanUnloadNow with S_OK.
PLATFORM_API void CoFreeUnusedLibraries();

PLATFORM_API LPVOID CoTaskMemAlloc(SIZE_T size);
PLATFORM_API LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
PLATFORM_API void CoTaskMemFree(LPVOID block);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": answers the characters written with the
// terminator, or 0 when `size` is below 39.
PLATFORM_API int StringFromGUID2(REFGUID guid, LPOLESTR text, int size);
PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
}
