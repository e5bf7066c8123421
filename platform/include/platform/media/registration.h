// Registering media classes and devices, as their installers do, and the GUID texts the
// registry keeps them under.
#pragma once

#include <string>
#include <string_view>

#include "win/windef.h"

namespace platform::media {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals.
PLATFORM_API std::string guidText(const GUID& guid);
// Reads that form (either letter case); false for anything else.
PLATFORM_API bool parseGuid(std::string_view text, GUID& guid);

// HKEY_CLASSES_ROOT "CLSID\{clsid}": its name as the default value, and "InprocServer32" with
// the module's full path as the default value and "ThreadingModel" = "Both".
PLATFORM_API bool registerInprocServer(const CLSID& clsid, const std::string& name,
                                       const std::string& modulePath);
PLATFORM_API bool unregisterServer(const CLSID& clsid);

// A device of a media category, where the system device enumerator finds it:
// HKEY_CLASSES_ROOT "CLSID\{category}\Instance\<instance>" with "FriendlyName", "CLSID" (the
// text of the filter's class) and, when given, "DevicePath".
PLATFORM_API bool registerCategoryDevice(const CLSID& category, const std::string& instance,
                                         const std::string& friendlyName, const CLSID& filter,
                                         const std::string& devicePath = {});
PLATFORM_API bool unregisterCategoryDevice(const CLSID& category, const std::string& instance);

// The full path of the loaded module that holds `address` (empty when none does).
PLATFORM_API std::string modulePathOf(const void* address);

} // namespace platform::media
