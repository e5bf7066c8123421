// Device interfaces and driver services as installers record them in the registry:
//   HKLM\System\CurrentControlSet\Control\DeviceClasses\{class}\<interface key>
//       "SymbolicLink"   REG_SZ    the device path that CreateFileA opens
//       "DeviceInstance" REG_SZ    the device the interface belongs to
//       "Service"        REG_SZ    the driver's service name
//       "Present"        REG_DWORD 1 while the device is present
//   HKLM\System\CurrentControlSet\Services\<service>
//       "ImagePath"      REG_SZ    the driver's shared object
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/windef.h"

namespace platform::devices {

inline constexpr const char* kDeviceClassesKey =
    "System\\CurrentControlSet\\Control\\DeviceClasses";
inline constexpr const char* kServicesKey = "System\\CurrentControlSet\\Services";

struct InterfaceEntry {
    GUID interfaceClass{};
    std::string path;
    std::string deviceInstance;
    std::string service;
    bool present = false;
};

// "{4c2d7e91-3a6b-4f10-9e57-b81c04a3d26f}": the class key's name.
std::string guidKeyName(const GUID& guid);
std::optional<GUID> parseGuid(const std::string& text);

// The interfaces of a class in registry order; of every class when `interfaceClass` is null.
std::vector<InterfaceEntry> interfacesOf(const GUID* interfaceClass);
// The interface whose device path this is (compared as device paths compare).
std::optional<InterfaceEntry> findInterface(const std::string& devicePath);
std::optional<std::string> driverImagePath(const std::string& service);

// "\\.\x" and "\\?\x" name the same device; letters compare without regard to case.
bool isDevicePath(const std::string& path);
bool sameDevicePath(const std::string& a, const std::string& b);

} // namespace platform::devices
