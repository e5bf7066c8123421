/*
 * Debug channel output controlled by the VISTREL_DEBUG variable, a comma-separated list of channel
 * names in which "all" enables every channel. enabled tests one channel against that list. print
 * formats a message and writes it to standard error with the channel as prefix, without testing
 * enabled itself. mark adds a monotonic timestamp in milliseconds and prints on the "timeline"
 * channel.
 */
#include "platform/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>
#include <unistd.h>

namespace platform::debug {
namespace {

// The variable is read once: channels do not change while the process runs.
const std::string& channels() {
    // An unset variable yields an empty list, so no channel is enabled.
    static const std::string list = [] {
        const char* value = std::getenv("VISTREL_DEBUG");
        return std::string(value != nullptr ? value : "");
    }();
    return list;
}

} // namespace

bool enabled(std::string_view channel) {
    const std::string& list = channels();
    if (list.empty()) {
        return false;
    }
    std::string_view rest = list;
    // Walks the list without copying it: for "net,timeline" it tests "net", then "timeline"; a
    // trailing comma ends the loop with nothing left.
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        if (name == channel || name == "all") {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return false;
}

void print(std::string_view channel, const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    // Messages longer than 511 characters are cut, and vsnprintf always terminates the buffer.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    std::string line = "vistrel:" + std::string(channel) + ": " + message + "\n";
    // One write, so that lines of several threads do not interleave.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

void mark(const char* format, ...) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char message[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // Seconds and nanoseconds become milliseconds with three decimals; 12 s and 345678901 ns print
    // as 12345.679.
    print("timeline", "%.3f %s", static_cast<double>(now.tv_sec) * 1e3 + now.tv_nsec / 1e6,
          message);
}

} // namespace platform::debug
