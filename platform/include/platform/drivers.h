// Access to a loaded driver from inside the same process: a driver's own test interface and
// installer use it to reach the instance that the device layer runs.
#pragma once

#include <string>

#include "win/ddk.h"

namespace platform {

// The context of the service's driver, which is loaded and started if it is not yet; null when
// it cannot be, or when the service's driver is not the one whose dispatch table is given.
PLATFORM_API void* driverContext(const std::string& service, const DRIVER_DISPATCH* dispatch);
// Stops and unloads the service's driver when none of its files is open; false otherwise. The
// next open or driverContext starts a new instance.
PLATFORM_API bool unloadDriver(const std::string& service);

} // namespace platform
