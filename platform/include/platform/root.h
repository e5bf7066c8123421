// The platform root: one directory holds the hives, the "C:" drive, named-object locks and the
// drivers' private channels. VISTREL_ROOT names it; the default lies under the XDG data home,
// or under the home folder of the password database when no variable names one. Its folders
// are the owner's alone.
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
// Creates the folders of path that are missing, each mode 0700 whatever the umask.
PLATFORM_API void createPrivateFolders(const std::filesystem::path& path);

// Called when the root changes so that subsystems drop cached state.
using RootChangeHook = void (*)();
PLATFORM_API void onRootChange(RootChangeHook hook);

} // namespace platform
