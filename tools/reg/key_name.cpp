/*
 * Splits a key given on the command line into its root handle and the path below it.
 */
#include "key_name.h"

#include <strings.h>

#include "failure.h"

namespace regtool {
namespace {

struct Root {
    const char* shortName;
    const char* longName;
    HKEY key;
};

const Root kRoots[] = {
    {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
};

} // namespace

// Matches either the short or the long name, ignoring case, and answers nullptr for any other
// word.
HKEY rootByName(const std::string& name, std::string* longName) {
    for (const auto& root : kRoots) {
        if (::strcasecmp(name.c_str(), root.shortName) == 0 ||
            ::strcasecmp(name.c_str(), root.longName) == 0) {
            if (longName != nullptr) {
                *longName = root.longName;
            }
            return root.key;
        }
    }
    return nullptr;
}

KeyName parseKeyName(const std::string& text) {
    // Only the first backslash divides: "hkcu\Software\A\" gives root HKCU, long name
    // HKEY_CURRENT_USER and path "Software\A".
    const std::size_t cut = text.find('\\');
    KeyName name;
    name.root = rootByName(text.substr(0, cut), &name.rootName);
    if (name.root == nullptr) {
        syntaxError("the key \"" + text + "\" must begin with HKLM, HKCU or HKCR");
    }
    if (cut != std::string::npos) {
        name.path = text.substr(cut + 1);
        // One trailing backslash is dropped; "HKCU\" alone leaves the path empty, just as "HKCU"
        // does.
        if (!name.path.empty() && name.path.back() == '\\') {
            name.path.pop_back();
        }
    }
    return name;
}

} // namespace regtool
