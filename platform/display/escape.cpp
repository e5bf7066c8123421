// The display driver's escapes: the query for supported escapes and the overlay escape.
#include <cstring>

#include "display/display_driver.h"
#include "display/overlay_driver.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::display {
namespace {

bool supported(int number) {
    return number == QUERYESCSUPPORT || number == kOverlayEscape;
}

// Both escapes take exactly one 32-bit value.
bool readValue(int inputSize, const void* input, DWORD& value) {
    if (input == nullptr || inputSize != static_cast<int>(sizeof value)) {
        return false;
    }
    std::memcpy(&value, input, sizeof value);
    return true;
}

} // namespace

int escape(int number, int inputSize, const void* input, int, void*) {
    if (!supported(number)) {
        return 0;
    }
    DWORD value = 0;
    if (!readValue(inputSize, input, value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (number == QUERYESCSUPPORT) {
        return supported(static_cast<int>(value)) ? 1 : 0;
    }
    // Logged whether or not the code is known, so a test sees exactly what was sent.
    auto& overlay = overlayDriver();
    overlay.record(value, GetCurrentThreadId());
    if (!overlay.apply(value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return 1;
}

} // namespace platform::display
