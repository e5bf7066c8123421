// The device-independent bitmap header, shared by pictures in memory and media formats.
#pragma once

#include "win/windef.h"

#define BI_RGB 0L

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // Positive: rows stored bottom-up; negative: top-down.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

static_assert(sizeof(BITMAPINFOHEADER) == 40);
