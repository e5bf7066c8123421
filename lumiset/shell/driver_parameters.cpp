// The reader of the camera driver's parameters key.
#include "shell/driver_parameters.h"

#include "win/kernel.h"
#include "win/registry.h"

LPCSTR DriverParametersKey(DWORD platformId) {
    switch (platformId) {
    case VER_PLATFORM_WIN32_WINDOWS: // the 9x family keeps them under the maker's key
        return "Software\\Orvo Corporation\\Tessvid\\";
    case VER_PLATFORM_WIN32_NT: // the NT family under the driver service
        return "System\\CurrentControlSet\\Services\\Tessvid\\Parameters\\";
    default:
        return nullptr;
    }
}

DWORD ReadDriverParameter(LPCSTR name) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    LPCSTR keyPath = DriverParametersKey(version.dwPlatformId);
    if (keyPath == nullptr)
        return kDriverParameterMissing;

    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return kDriverParameterMissing;
    // Shorter data fills the low bytes; the rest stay 0.
    DWORD value = 0;
    DWORD size = sizeof value;
    LSTATUS status =
        RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? value : kDriverParameterMissing;
}
