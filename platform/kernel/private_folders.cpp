// Kept apart from the root's state so that the hive code and its fuzz target can use it alone.
#include <sys/stat.h>

#include "platform/root.h"

namespace platform {

void createPrivateFolders(const std::filesystem::path& path) {
    std::filesystem::path made;
    for (const auto& part : path) {
        made /= part;
        // mkdir's mode passes through the umask, which may leave more than asked or less:
        // a folder this call made is set to the owner's alone afterwards.
        if (::mkdir(made.c_str(), 0700) == 0) {
            ::chmod(made.c_str(), 0700);
        }
    }
}

} // namespace platform
