// GetDC, ReleaseDC and ExtEscape.
#include "display/display_driver.h"
#include "gdi/device_contexts.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user.h"

extern "C" {

PLATFORM_API HDC GetDC(HWND window) {
    if (window != nullptr && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return platform::gdi::deviceContexts().take(window);
}

PLATFORM_API int ReleaseDC(HWND window, HDC dc) {
    return platform::gdi::deviceContexts().give(window, dc) ? 1 : 0;
}

PLATFORM_API int ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize,
                           LPSTR output) {
    if (!platform::gdi::deviceContexts().find(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (inputSize < 0 || outputSize < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return platform::display::escape(escape, inputSize, input, outputSize, output);
}
}
