// What the help viewer shows, for tests and tools that cannot read it off the screen.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace platform::help {

// Where the viewer keeps its place for the user (under HKEY_CURRENT_USER).
inline constexpr const char* kViewerKey = "Software\\Vistrel\\Help Viewer";

struct ShownLink {
    int section; // the section the link leads to
    RECT rect;   // its text, in the viewer's client coordinates
};

struct ViewerState {
    std::string language; // of the part shown ("en", "ja"; empty for a file that names none)
    int scroll = 0;       // pixels of the part above the view
    int topSection = 0;   // the section at the view's top (0 before the first)
    bool canGoBack = false;
    std::vector<ShownLink> links; // the links in view
};

// False for a window that is not a help viewer.
PLATFORM_API bool viewerState(HWND viewer, ViewerState& state);

} // namespace platform::help
