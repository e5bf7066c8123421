// The Video for Windows compatibility driver opens the device path stored under its key. The
// camera's video device interface is found by its friendly name, and the head of the stored
// path is rewritten from that interface's subkey name; the rest of the path stays.
#include "preview/select_camera.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "win/registry.h"

namespace {

constexpr char kVideoInterfacesKey[] =
    "System\\CurrentControlSet\\Control\\DeviceClasses\\{6994ad05-93ef-11d0-a3cc-00a0c9223196}";
constexpr char kParametersSuffix[] = "\\#GLOBAL\\Device Parameters";
constexpr char kVfwDriverKey[] =
    "System\\CurrentControlSet\\Control\\MediaResources\\msvideo\\MSVideo.VFWWDM";
// Compared whole: a name that goes on after it is another device.
constexpr char kCameraName[] = "Orvo GLIMMERCAM Video Capture Device";

constexpr DWORD kBufferSize = 200;
// A subkey name begins with its escaped device-path prefix ("##?#"); the 16 characters after it
// replace the same place of the stored path, behind the path's own prefix "\\.\".
constexpr std::size_t kPrefixLength = 4;
constexpr std::size_t kKeptLength = 16;
constexpr char kDevicePathPrefix[] = "\\\\.\\";

// Reads a string value into the buffer; false when the value cannot be read.
bool readString(HKEY key, const char* name, char (&buffer)[kBufferSize]) {
    DWORD size = kBufferSize;
    return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size) ==
           ERROR_SUCCESS;
}

// Walks the video device interfaces for the camera; on success `kept` holds the characters
// of the camera's subkey name that go into the device path.
bool findCameraInterface(char (&kept)[kKeptLength + 1]) {
    HKEY interfaces = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVideoInterfacesKey, 0, KEY_ALL_ACCESS, &interfaces) !=
        ERROR_SUCCESS) {
        return false;
    }
    char buffer[kBufferSize] = {};
    bool found = false;
    for (DWORD index = 0; !found; ++index) {
        DWORD size = kBufferSize;
        const LSTATUS status =
            RegEnumKeyExA(interfaces, index, buffer, &size, nullptr, nullptr, nullptr, nullptr);
        // A name longer than the buffer is no interface of ours; any other failure ends the
        // walk as its end would.
        if (status == ERROR_MORE_DATA) {
            continue;
        }
        if (status != ERROR_SUCCESS) {
            break;
        }
        const std::size_t length = strnlen(buffer, kBufferSize);
        const std::size_t count =
            length > kPrefixLength ? std::min(length - kPrefixLength, kKeptLength) : 0;
        std::memcpy(kept, buffer + kPrefixLength, count);
        kept[count] = '\0';

        const std::string parametersName = std::string(buffer, length) + kParametersSuffix;
        HKEY parameters = nullptr;
        if (RegOpenKeyExA(interfaces, parametersName.c_str(), 0, KEY_ALL_ACCESS, &parameters) !=
            ERROR_SUCCESS) {
            continue;
        }
        found = readString(parameters, "FriendlyName", buffer) &&
                strnlen(buffer, kBufferSize) < kBufferSize && std::strcmp(buffer, kCameraName) == 0;
        RegCloseKey(parameters);
    }
    RegCloseKey(interfaces);
    return found;
}

} // namespace

int SelectCameraForVfw() {
    char kept[kKeptLength + 1] = {};
    if (!findCameraInterface(kept)) {
        return 0;
    }
    HKEY driver = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVfwDriverKey, 0, KEY_ALL_ACCESS, &driver) !=
        ERROR_SUCCESS) {
        return 0;
    }
    char buffer[kBufferSize] = {};
    if (!readString(driver, "DevicePath", buffer)) {
        RegCloseKey(driver);
        return 0;
    }
    // The stored path from its character 20 on stays behind the new head.
    constexpr std::size_t kReplacedLength = sizeof kDevicePathPrefix - 1 + kKeptLength;
    const std::size_t oldLength = strnlen(buffer, kBufferSize - 1);
    std::string path = std::string(kDevicePathPrefix) + kept;
    if (oldLength > kReplacedLength) {
        path.append(buffer + kReplacedLength, oldLength - kReplacedLength);
    }
    path.resize(std::min<std::size_t>(path.size(), kBufferSize - 1));
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    const LSTATUS written =
        RegSetValueExA(driver, "DevicePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(buffer),
                       static_cast<DWORD>(path.size() + 1));
    RegCloseKey(driver);
    return written == ERROR_SUCCESS ? 1 : 0;
}
