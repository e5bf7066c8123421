// Where a Windows path lies on this machine. The platform root holds the drives: "c:\Program
// Files\Orvo\Camera Utility\Lumiset.hlp" is <root>/drive_c/Program Files/Orvo/Camera
// Utility/Lumiset.hlp. Components match existing files and folders without regard to case, as
// Windows paths do. Paths without a drive letter are host paths and stay as they are.
#pragma once

#include <filesystem>
#include <string_view>

#include "win/windef.h"

namespace platform {

PLATFORM_API std::filesystem::path hostPath(std::string_view windowsPath);

} // namespace platform
