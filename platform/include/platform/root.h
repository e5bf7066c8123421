// The platform root: one directory holds the hives, the "C:" drive, named-object locks and the
// drivers' private channels. VISTREL_ROOT names it; the default lies under the XDG data home.
#pragma once

#include <filesystem>
#include <string>

#include "win/windef.h"

namespace platform {

PLATFORM_API std::filesystem::path rootDirectory();
// Points this process at another root (tests); the registry forgets what it had loaded.
PLATFORM_API void setRootDirectory(const std::filesystem::path& root);
// A folder under the root that only the owner may enter, created on first use.
PLATFORM_API std::filesystem::path privateDirectory(const std::string& name);

// Called when the root changes so that subsystems drop cached state.
using RootChangeHook = void (*)();
PLATFORM_API void onRootChange(RootChangeHook hook);

} // namespace platform
