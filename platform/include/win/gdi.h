// Device contexts and the display driver's escapes.
#pragma once

#include "win/windef.h"

// Asks whether the driver supports the escape whose number is the 32-bit input.
#define QUERYESCSUPPORT 8

extern "C" {
// With no window: a device context of the whole screen.
PLATFORM_API HDC GetDC(HWND window);
PLATFORM_API int ReleaseDC(HWND window, HDC dc);
// Escapes to the display driver: escape 4700 carries the video overlay's codes.
PLATFORM_API int ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize,
                           LPSTR output);
}
