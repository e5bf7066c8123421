// Conversions between UTF-16 and the "ANSI" code page, which is UTF-8 on this platform.
#pragma once

#include "win/windef.h"

#define CP_ACP 0u
#define CP_UTF8 65001u

#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_ERR_INVALID_CHARS 0x00000080u

#define ERROR_NO_UNICODE_TRANSLATION 1113L

extern "C" {

// `sourceLength` -1: up to and with the terminator. A destination size of 0 asks for the size
// needed. Answers the units written (or needed), 0 on failure with the last error set
// (ERROR_INSUFFICIENT_BUFFER after writing the whole characters that fit).
PLATFORM_API int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength,
                                     LPSTR destination, int destinationSize, LPCSTR defaultChar,
                                     BOOL* usedDefaultChar);
PLATFORM_API int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength,
                                     LPWSTR destination, int destinationSize);
}
