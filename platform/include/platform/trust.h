// Whether this process may rely on a file or folder it did not make itself this run: the
// platform root, a hive, a library a hive names. Another user's file, or one that others may
// change, could make this process (perhaps running as root) load or believe what they chose.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

#include "win/windef.h"

namespace platform {

enum class Trust {
    OwnerOnly,     // this user's, and neither group nor others may write it
    OwnerOrSystem, // the same, or root's and others may not write it (as a package installs it)
};

// One line naming the path, what is wrong with it and how to mend it; empty when it may be
// trusted or does not exist. user is the uid the process acts as: tests pose as another.
PLATFORM_API std::string trustProblem(const std::filesystem::path& path, Trust rule, uid_t user);
PLATFORM_API std::string trustProblem(const std::filesystem::path& path, Trust rule);

} // namespace platform
