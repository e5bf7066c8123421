#include "failure.h"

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
        throw Failure("");
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        throw Failure("ERROR: Invalid key name.");
    default:
        throw Failure("ERROR: The registry answered error " + std::to_string(status) + ".");
    }
}

} // namespace regtool
