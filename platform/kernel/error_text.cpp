// The English texts Windows gives the error numbers that the registry calls answer, which the
// tools show in place of bare numbers.
#include <cstring>
#include <string_view>

#include "win/kernel.h"
#include "win/registry.h"

namespace {

// One row: an error number and the text FormatMessageA answers for it.
struct ErrorText {
    DWORD error;
    std::string_view text;
};

// Searched in order by number; a number missing here yields ERROR_MR_MID_NOT_FOUND.
constexpr ErrorText kTexts[] = {
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_REGISTRY_IO_FAILED,
     "An I/O operation initiated by the registry failed unrecoverably. The registry could not "
     "read in, or write out, or flush, one of the files that contain the system's image of the "
     "registry."},
    {ERROR_KEY_DELETED,
     "Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_NO_SYSTEM_RESOURCES,
     "Insufficient system resources exist to complete the requested service."},
};

} // namespace

extern "C" {

PLATFORM_API DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer,
                                  DWORD size, void*) {
    // Only system messages are served; the source, language and arguments parameters are ignored.
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (const auto& [error, text] : kTexts) {
        if (error != messageId) {
            continue;
        }
        // The answered length counts the text and the CRLF after it but not the terminator, so the
        // buffer needs one byte more; "Access is denied." has 17 characters, answers 19 and needs
        // a size of at least 20.
        const std::size_t length = text.size() + 2;
        if (length + 1 > size) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(buffer, text.data(), text.size());
        // Three bytes are copied so that the terminator comes with the CRLF.
        std::memcpy(buffer + text.size(), "\r\n", 3);
        return static_cast<DWORD>(length);
    }
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
}
}
