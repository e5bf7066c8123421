#include "shared_libraries.h"

#include <optional>

#include "registry_tree.h"

namespace setup {
namespace {

// The longest path the program takes from the registry, terminator included.
constexpr std::size_t kLongestStoredPath = 255;

std::optional<std::filesystem::path> existing(const std::filesystem::path& path) {
    std::error_code failed;
    auto full = std::filesystem::canonical(path, failed);
    if (failed)
        return std::nullopt;
    return full;
}

bool record(const char* valueName, const std::filesystem::path& path, std::string& error) {
    if (path.string().size() + 1 > kLongestStoredPath) {
        error = "the path " + path.string() + " is longer than 254 characters";
        return false;
    }
    if (!writeString(HKEY_LOCAL_MACHINE, kSharedLibrariesKey, valueName, path.string())) {
        error = "cannot write the path of " + path.filename().string() + " to the registry";
        return false;
    }
    return true;
}

} // namespace

bool recordLibraries(const std::filesystem::path& libraryDir, std::string& error) {
    const auto tessvid = existing(libraryDir / kTessvidFile);
    if (!tessvid) {
        error = "cannot find " + (libraryDir / kTessvidFile).string();
        return false;
    }
    const auto turnix = existing(libraryDir / kTurnixFile);
    return record(kTessvidValue, *tessvid, error) &&
           (!turnix || record(kTurnixValue, *turnix, error));
}

bool removeLibraries() {
    const bool removed = deleteValue(HKEY_LOCAL_MACHINE, kSharedLibrariesKey, kTessvidValue) &&
                         deleteValue(HKEY_LOCAL_MACHINE, kSharedLibrariesKey, kTurnixValue);
    pruneEmptyKeys(HKEY_LOCAL_MACHINE, kSharedLibrariesKey);
    return removed;
}

} // namespace setup
