// The compatibility driver's device entry: the device path it opens, which the program's
// Default command points at the camera. Written once with the camera's video capture path;
// a path already there (perhaps rewritten by the program) is left as it is.
#pragma once

namespace setup {

inline constexpr const char* kCompatibilityDriverKey =
    "System\\CurrentControlSet\\Control\\MediaResources\\msvideo\\MSVideo.VFWWDM";
inline constexpr const char* kDevicePathValue = "DevicePath";

bool recordDevicePath();
bool removeDevicePath();

} // namespace setup
