// The path rules of the Reg* calls: names, their length and the depth of the tree.
#pragma once

#include <string>
#include <vector>

#include "win/registry.h"

namespace platform::registry {

// Appends the names of a subkey path to path. A missing or empty subkey names the key itself;
// one trailing backslash is allowed. Answers ERROR_SUCCESS, or for a malformed path, a name
// longer than Windows allows or a key deeper than it allows, the error Windows gives.
LSTATUS appendPath(LPCSTR subKey, std::vector<std::string>& path);

} // namespace platform::registry
