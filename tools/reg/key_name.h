// A key as the command line names it: a root (HKLM, HKCU, HKCR or the long names) and a path.
#pragma once

#include <string>

#include "win/registry.h"

namespace regtool {

struct KeyName {
    HKEY root = nullptr;
    std::string rootName; // the long name, as output shows it
    std::string path;     // below the root, without a trailing backslash; may be empty

    std::string full() const { return path.empty() ? rootName : rootName + '\\' + path; }
};

// Throws Failure when the name does not begin with a known root.
KeyName parseKeyName(const std::string& text);

// The root of a long or short root name, or null.
HKEY rootByName(const std::string& name, std::string* longName = nullptr);

} // namespace regtool
