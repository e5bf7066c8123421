// How the reg tool stops: one line on stderr (or none when the platform already printed one)
// and exit status 1.
#pragma once

#include <stdexcept>
#include <string>

#include "win/registry.h"

namespace regtool {

class Failure : public std::runtime_error {
  public:
    explicit Failure(const std::string& line) : std::runtime_error(line) {}
};

// A command line the tool does not accept.
[[noreturn]] void syntaxError(const std::string& detail);

// Stops with the message for a failed Reg* call. A damaged hive needs no second line: the
// platform has printed its own, naming the file and the line.
[[noreturn]] void registryError(LSTATUS status);

inline void check(LSTATUS status) {
    if (status != ERROR_SUCCESS) {
        registryError(status);
    }
}

} // namespace regtool
