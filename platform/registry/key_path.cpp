#include "registry/key_path.h"

#include "registry/hive_limits.h"
#include "registry/hive_text.h"

namespace platform::registry {

LSTATUS appendPath(LPCSTR subKey, std::vector<std::string>& path) {
    if (subKey == nullptr) {
        return ERROR_SUCCESS;
    }
    std::string_view rest = subKey;
    if (!rest.empty() && rest.back() == '\\') {
        rest.remove_suffix(1);
        if (rest.empty()) {
            return ERROR_BAD_PATHNAME;
        }
    }
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\\');
        const std::string_view name = rest.substr(0, cut);
        if (name.empty()) {
            return ERROR_BAD_PATHNAME;
        }
        if (name.size() > hive::kMaxKeyName) {
            return ERROR_INVALID_PARAMETER;
        }
        // Windows gives the same answer for a tree deeper than it allows.
        if (path.size() == hive::kMaxDepth) {
            return ERROR_INVALID_PARAMETER;
        }
        if (!hive::validKeyName(name)) {
            return ERROR_INVALID_NAME;
        }
        path.emplace_back(name);
        if (cut == std::string_view::npos) {
            break;
        }
        rest = rest.substr(cut + 1);
        // The one trailing backslash allowed is gone already: another is an empty name.
        if (rest.empty()) {
            return ERROR_BAD_PATHNAME;
        }
    }
    return ERROR_SUCCESS;
}

} // namespace platform::registry
