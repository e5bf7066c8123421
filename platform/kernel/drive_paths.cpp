/*
 * Maps a Windows path to a host path. A path with a drive letter lands under the root's "drive_"
 * folder for that letter, lowercased. Each component is matched case-insensitively against the
 * entries already present, since the host file system tells case apart. "." is dropped, ".."
 * climbs but never above the drive folder, and both kinds of slash separate. A path without a
 * drive letter passes through unchanged.
 */
#include "platform/drive_paths.h"

#include <cctype>
#include <string>
#include <system_error>

#include "platform/root.h"

namespace platform {
namespace {

bool hasDriveLetter(std::string_view path) {
    // The cast to unsigned char keeps isalpha away from negative char values, which it does not
    // accept.
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
           path[1] == ':';
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The entry of `folder` that matches `name` without regard to case; `name` itself when there
// is an exact match or none at all.
std::string matchingEntry(const std::filesystem::path& folder, const std::string& name) {
    // Errors are ignored: a missing or unreadable folder makes exists false and the iterator
    // empty, so the name comes back as given.
    std::error_code error;
    if (std::filesystem::exists(folder / name, error)) {
        return name;
    }
    // When several entries differ only in case, the first one in directory order wins.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string candidate = entry.path().filename().string();
        if (sameIgnoringCase(candidate, name)) {
            return candidate;
        }
    }
    return name;
}

} // namespace

std::filesystem::path hostPath(std::string_view windowsPath) {
    if (!hasDriveLetter(windowsPath)) {
        return std::filesystem::path(std::string(windowsPath));
    }
    // Traced: "C:\Docs\..\a.txt" goes to drive_c/Docs, back to drive_c on "..", and ends at
    // drive_c/a.txt, with each name spelled as found on disk.
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
    const std::filesystem::path driveRoot = rootDirectory() / (std::string("drive_") + drive);
    std::filesystem::path result = driveRoot;
    std::string component;
    const auto append = [&] {
        if (component == "..") {
            if (result != driveRoot) { // as on Windows, ".." stops at the drive's root
                result = result.parent_path();
            }
        } else if (!component.empty() && component != ".") {
            result /= matchingEntry(result, component);
        }
        component.clear();
    };
    // Starts after the colon, so "C:foo" is treated like "C:\foo".
    for (char c : windowsPath.substr(2)) {
        if (c == '\\' || c == '/') {
            append();
        } else {
            component += c;
        }
    }
    // The last component has no separator after it and is appended here.
    append();
    return result;
}

} // namespace platform
