// Feeds the camera's control channel arbitrary bytes, cut at arbitrary places, and runs every
// line it takes as a command on the camera model. Checks what the channel must keep: the lines
// do not depend on how the bytes were cut, none is longer than the limit or holds a newline, a
// line past the limit ends the reading, and every command answers one line of "ok" or "error:".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/control_commands.h"
#include "driver/line_reader.h"
#include "model/device_model.h"

namespace {

using namespace glimmercam;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Reading {
    std::vector<std::string> lines;
    LineReader::Result result = LineReader::Result::Reading;
};

Reading readAll(std::string_view bytes, std::size_t cut) {
    LineReader reader;
    Reading reading;
    for (std::size_t at = 0; at < bytes.size(); at += cut) {
        reading.result = reader.feed(bytes.substr(at, cut), reading.lines);
    }
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte says where the bytes are cut; the rest is what the client sends.
    const std::size_t cut = 1 + data[0] % 97;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const Reading whole = readAll(bytes, bytes.size() + 1);
    const Reading pieces = readAll(bytes, cut);
    check(whole.lines == pieces.lines && whole.result == pieces.result);

    std::uint32_t now = 1000;
    DeviceModel model(Camera::kFactoryPicture,
                      DeviceModel::Hooks{[&] { return now; }, nullptr, nullptr});
    for (const std::string& line : pieces.lines) {
        check(line.size() <= LineReader::kMaxLine);
        check(line.find('\n') == std::string::npos);
        const std::string reply = runControlCommand(model, line);
        check(!reply.empty() && reply.find('\n') == std::string::npos);
        check(reply.rfind("ok", 0) == 0 || reply.rfind("error: ", 0) == 0);
        now += 50;
    }
    return 0;
}
