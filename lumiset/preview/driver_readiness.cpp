// The camera driver's readiness flag: the value "Initialized" in the driver's key of the
// platform family, 1 once the driver has finished its initialisation. Any failure reads as
// not ready.
#include "preview/preview_graph.h"
#include "win/kernel.h"
#include "win/registry.h"

namespace {

constexpr char kWin9xKey[] = "Software\\Orvo Corporation\\Tessvid\\";
constexpr char kNtKey[] = "System\\CurrentControlSet\\Services\\Tessvid\\Parameters\\";

} // namespace

bool CPreviewGraph::IsDriverInitialized() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    const char* keyName = nullptr;
    switch (version.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        keyName = kWin9xKey;
        break;
    case VER_PLATFORM_WIN32_NT:
        keyName = kNtKey;
        break;
    default:
        return false;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    DWORD initialized = 0;
    DWORD size = sizeof initialized;
    const LSTATUS status = RegQueryValueExA(key, "Initialized", nullptr, nullptr,
                                            reinterpret_cast<LPBYTE>(&initialized), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && initialized == 1;
}
