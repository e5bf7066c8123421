// The lookup of a library's full path in the maker's shared-library key.
#include <cstring>

#include "shell/camera_library.h"
#include "win/registry.h"
#include "win/user.h"

namespace {

// The longest value taken, terminator included.
constexpr DWORD kStoredPathMax = 255;
constexpr UINT kSharedLibrariesKeyId = 118;

} // namespace

bool FindLibraryPath(UINT valueNameId, char* path) {
    char keyPath[256] = {};
    LoadStringA(nullptr, kSharedLibrariesKeyId, keyPath, sizeof keyPath);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;

    char valueName[256] = {};
    LoadStringA(nullptr, valueNameId, valueName, sizeof valueName);
    char stored[kStoredPathMax] = {};
    DWORD type = 0;
    DWORD size = sizeof stored;
    LSTATUS status =
        RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(stored), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return false;

    // Exactly what the read returned: the string with its terminator as stored. A string stored
    // without one still comes back terminated, since at most 255 of the 256 bytes are used.
    std::memcpy(path, stored, size);
    path[size] = '\0';
    return true;
}
