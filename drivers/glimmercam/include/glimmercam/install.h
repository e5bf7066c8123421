// What the camera's installer writes into the registry, as one call: tests set up a fresh
// platform root with it, and the setup tool installs the camera with it.
#pragma once

#include <string>

#include "glimmercam/export.h"

namespace glimmercam {

// The camera as a USB device, and its two device interfaces: the camera's own class and the
// video capture category (whose path carries the "global" reference string).
inline constexpr const char* kDeviceInstance = "USB\\VID_0F4C&PID_0A21\\6&1B8C3E2F&0&1";
inline constexpr const char* kDevicePath =
    "\\\\?\\usb#vid_0f4c&pid_0a21#6&1b8c3e2f&0&1#{4c2d7e91-3a6b-4f10-9e57-b81c04a3d26f}";
inline constexpr const char* kVideoCategory = "{6994ad05-93ef-11d0-a3cc-00a0c9223196}";
inline constexpr const char* kVideoDevicePath =
    "\\\\?\\usb#vid_0f4c&pid_0a21#6&1b8c3e2f&0&1#{6994ad05-93ef-11d0-a3cc-00a0c9223196}\\global";
inline constexpr const char* kFriendlyName = "Orvo GLIMMERCAM Video Capture Device";

// The interface key of a device path under its class key: "\\?\" becomes "##?#".
GLIMMERCAM_API std::string interfaceKeyName(const std::string& devicePath);

// The full path of this driver library.
GLIMMERCAM_API std::string driverLibraryPath();

// Writes, under HKEY_LOCAL_MACHINE:
// - the driver's service "System\CurrentControlSet\Services\Tessvid" with "ImagePath" =
//   `driverPath` (empty: this library);
// - the camera's device interface of class {4C2D7E91-...}, present;
// - its video capture category interface with "#GLOBAL\Device Parameters" "FriendlyName";
// - the driver's parameters key of the platform family in force: the factory picture values
//   where none are stored yet, and "Initialized" = 1;
// and the capture filter's class and video input device (installCaptureFilter).
// Running it again changes nothing but the paths. False when a registry write failed.
GLIMMERCAM_API bool install(const std::string& driverPath = {});

} // namespace glimmercam
