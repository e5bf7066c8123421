// Class and message names compare without regard to ASCII case, as the window manager's
// atom tables do.
#pragma once

#include <string>

namespace platform::user {

inline std::string foldedName(const char* name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

} // namespace platform::user
