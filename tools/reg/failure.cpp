/*
 * Builds the one-line Failure messages that the reg tool stops with, for syntax errors and for
 * failed registry calls, in the wording of the Windows reg tool.
 */
#include "failure.h"

#include "win/kernel.h"

namespace regtool {

void syntaxError(const std::string& detail) {
    throw Failure("ERROR: Invalid syntax: " + detail + ". Type \"reg /?\" for usage.");
}

void registryError(LSTATUS status) {
    switch (status) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_KEY_DELETED:
        throw Failure("ERROR: The system was unable to find the specified registry key or value.");
    case ERROR_ACCESS_DENIED:
        throw Failure("ERROR: Access is denied.");
    case ERROR_BADDB:
        // An empty line, so nothing more is printed for a damaged hive.
        throw Failure("");
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        throw Failure("ERROR: Invalid key name.");
    default: {
        // The system's own text, as reg shows it on Windows; the number only when it has none.
        char text[512];
        DWORD length =
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(status), 0, text, sizeof text, nullptr);
        // System texts end in a line break, which is cut off so that the message stays on one
        // line.
        while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) {
            --length;
        }
        // A length of zero means the system has no text for the code.
        throw Failure(length > 0
                          ? "ERROR: " + std::string(text, length)
                          : "ERROR: The registry answered error " + std::to_string(status) + ".");
    }
    }
}

} // namespace regtool
