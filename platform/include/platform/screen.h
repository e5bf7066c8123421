// The screen as the window manager sees it: its size, and what the display presents (one
// surface per shown top-level window, headless until a real display is chosen).
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace platform::screen {

// 1280 x 1024 unless VISTREL_SCREEN_SIZE ("WIDTHxHEIGHT") or this call says otherwise.
PLATFORM_API void setSize(int width, int height);
PLATFORM_API SIZE size();

struct Surface {
    HWND window;
    std::string title;
    RECT rect; // screen coordinates, frame included
    bool visible;
    bool iconic;
    bool active;
    HICON smallIcon;
    HICON bigIcon;
};

// The top-level windows of this process that the display knows, top of the Z order first.
PLATFORM_API std::vector<Surface> surfaces();

} // namespace platform::screen
