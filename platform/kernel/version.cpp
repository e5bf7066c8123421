#include <atomic>
#include <cstdlib>
#include <cstring>

#include "kernel/instance.h"
#include "platform/settings.h"
#include "win/kernel.h"

namespace platform {
namespace {

struct VersionSetting {
    std::atomic<DWORD> family{initial()};

    static DWORD initial() {
        if (const char* v = std::getenv("VISTREL_PLATFORM_FAMILY"); v != nullptr && *v != '\0') {
            return static_cast<DWORD>(std::strtoul(v, nullptr, 0));
        }
        return VER_PLATFORM_WIN32_NT;
    }
};

} // namespace

void setPlatformFamily(DWORD family) {
    service<VersionSetting>().family = family;
}

DWORD platformFamily() {
    return service<VersionSetting>().family;
}

} // namespace platform

extern "C" PLATFORM_API BOOL GetVersionExA(LPOSVERSIONINFOA info) {
    // The extended record (156 bytes) is accepted too; its extra fields stay as they were.
    if (info == nullptr ||
        (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) && info->dwOSVersionInfoSize != 156)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const DWORD family = platform::platformFamily();
    const bool nt = family == VER_PLATFORM_WIN32_NT;
    info->dwMajorVersion = nt ? 5 : 4;
    info->dwMinorVersion = nt ? 1 : 10;
    info->dwBuildNumber = nt ? 2600 : 2222;
    info->dwPlatformId = family;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}
