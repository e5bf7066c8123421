// Device contexts and the display driver's escapes.
#pragma once

#include "win/windef.h"

// Asks whether the driver supports the escape whose number is the 32-bit input.
#define QUERYESCSUPPORT 8

#define CLR_INVALID 0xFFFFFFFFu
// Background modes of text drawing.
#define TRANSPARENT 1
#define OPAQUE 2

extern "C" {
// With no window: a device context of the whole screen.
PLATFORM_API HDC GetDC(HWND window);
PLATFORM_API int ReleaseDC(HWND window, HDC dc);
// Escapes to the display driver: escape 4700 carries the video overlay's codes.
PLATFORM_API int ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize,
                           LPSTR output);

// A context's colours for text: each setter answers the previous value (CLR_INVALID, or 0 for
// the mode, for a context that is not there).
PLATFORM_API COLORREF SetBkColor(HDC dc, COLORREF colour);
PLATFORM_API COLORREF GetBkColor(HDC dc);
PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF colour);
PLATFORM_API COLORREF GetTextColor(HDC dc);
PLATFORM_API int SetBkMode(HDC dc, int mode);
PLATFORM_API int GetBkMode(HDC dc);

// Brushes: solid colours. The system colour brushes belong to the system; deleting one does
// nothing.
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF colour);
PLATFORM_API HBRUSH GetSysColorBrush(int index);
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);
}
