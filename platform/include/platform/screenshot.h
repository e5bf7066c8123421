// Screenshots: what a top-level window shows, saved as PNG. With VISTREL_SCREENSHOT_DIR set,
// a SIGUSR1 to the process saves every visible top-level window into that directory as
// <title>-<window handle in hex>.png (the title with anything but letters, digits, '.', '-'
// and '_' turned into '_').
#pragma once

#include <cstdint>
#include <vector>

#include "win/user.h"

namespace platform {

// What a top-level window shows now: its whole image, frame included, 0xAARRGGBB pixels row
// by row. Empty for a window without pixels (not top-level, never shown or drawn on).
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
PLATFORM_API WindowPixels windowPixels(HWND window);

// Written to a temporary file beside `path` and renamed into place, so a reader never sees half
// a picture. False for a window without pixels or a file that cannot be written.
PLATFORM_API bool saveWindowPng(HWND window, const char* path);
// Any picture in the same form, saved the same way; pixels with alpha below 255 are
// premultiplied here, so icons keep their transparency.
PLATFORM_API bool savePixelsPng(const WindowPixels& picture, const char* path);
// Every visible top-level window of this process, named as for SIGUSR1; answers how many.
PLATFORM_API int saveVisibleWindows(const char* directory);
// SIGUSR1 rounds the saver has finished; waitScreenshotRound blocks until more than `seen`
// have (for tests and tools that raise the signal themselves).
PLATFORM_API unsigned screenshotRounds();
PLATFORM_API void waitScreenshotRound(unsigned seen);
// Arms the SIGUSR1 saver when VISTREL_SCREENSHOT_DIR is set; the window layer calls it when a
// top-level window is first shown. Repeated calls cost nothing.
PLATFORM_API void armScreenshots();

} // namespace platform
