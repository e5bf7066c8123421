#include "driver/camera_commands.h"

#include <sstream>
#include <vector>

namespace glimmercam {
namespace {

std::string lines(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        count += c == '\n' ? 1 : 0;
    }
    std::string body = text;
    if (!body.empty() && body.back() == '\n') {
        body.pop_back();
    }
    return "ok lines " + std::to_string(count) + "\n" + body;
}

} // namespace

std::optional<std::string> runCameraCommand(CameraHardware& hardware, std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> args;
    for (std::string word; in >> word;) {
        args.push_back(word);
    }
    if (args.empty()) {
        return std::nullopt;
    }
    if (args[0] == "cameras") {
        if (args.size() != 1) {
            return "error: usage: cameras";
        }
        return lines(hardware.describe());
    }
    if (args[0] == "use") {
        if (args.size() != 2) {
            return "error: usage: use auto|simulated|PATH";
        }
        if (const std::string error = hardware.use(args[1]); !error.empty()) {
            return "error: " + error;
        }
        return "ok camera " + args[1];
    }
    return std::nullopt;
}

} // namespace glimmercam
