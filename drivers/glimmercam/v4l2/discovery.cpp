/*
 * Lists cameras by scanning the device directory for video-plus-number nodes, sorting them by
 * number, and opening each one. It keeps the nodes whose capabilities report streaming capture,
 * together with the by-id link that resolves to the same node. resolveChoice turns a user's choice
 * into a canonical node path. For a relative name it tries the by-id folder before the device
 * directory. A directory error ends a scan quietly, so a missing folder gives an empty answer.
 */
#include "v4l2/discovery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "v4l2/device.h"
#include "v4l2/kernel_calls.h"

namespace glimmercam::v4l2 {
namespace {

namespace fs = std::filesystem;

// "video12" -> 12; -1 for other names.
int nodeNumber(const std::string& name) {
    // "video" alone has no number.
    if (name.rfind("video", 0) != 0 || name.size() == 5) {
        return -1;
    }
    const std::string digits = name.substr(5);
    // More than six digits is refused so atoi cannot overflow: "video12" gives 12, and "video1a"
    // gives -1.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        digits.size() > 6) {
        return -1;
    }
    return std::atoi(digits.c_str());
}

fs::path devices() {
    return kernel().device_directory;
}

// Compares each by-id entry with the node as the same file after following links; answers empty
// when none matches or the folder cannot be read.
std::string byIdOf(const fs::path& node) {
    std::error_code error;
    const fs::path folder = devices() / "v4l" / "by-id";
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code e;
        if (fs::equivalent(it->path(), node, e) && !e) {
            return it->path().filename().string();
        }
    }
    return {};
}

} // namespace

std::vector<CameraNode> listCameras() {
    std::vector<std::pair<int, fs::path>> nodes;
    std::error_code error;
    for (fs::directory_iterator it(devices(), error), end; !error && it != end;
         it.increment(error)) {
        const int number = nodeNumber(it->path().filename().string());
        if (number >= 0) {
            nodes.emplace_back(number, it->path());
        }
    }
    // Sorting by number puts video2 before video10, where a name sort would not.
    std::sort(nodes.begin(), nodes.end());
    std::vector<CameraNode> cameras;
    for (const auto& [number, path] : nodes) {
        Device device;
        // A node that will not open, or is not a capture node, is skipped; the Device closes it
        // when the loop moves on.
        if (device.open(path.string()) != 0 || !device.isCamera()) {
            continue;
        }
        cameras.push_back(
            {path.string(), device.card(), device.bus(), device.driver(), byIdOf(path)});
    }
    return cameras;
}

std::string resolveChoice(const std::string& choice) {
    if (choice.empty()) {
        return {};
    }
    fs::path path = choice;
    // A relative name is looked up under by-id when such an entry exists, and otherwise under the
    // device directory, so "video0" becomes the directory's video0.
    if (path.is_relative()) {
        // A by-id name, or a node name such as "video0".
        const fs::path byId = devices() / "v4l" / "by-id" / path;
        std::error_code e;
        path = fs::exists(byId, e) ? byId : devices() / path;
    }
    std::error_code error;
    // canonical follows links and fails for a path that does not exist, which answers empty.
    const fs::path resolved = fs::canonical(path, error);
    return error ? std::string() : resolved.string();
}

} // namespace glimmercam::v4l2
