// The non-client parts the platform draws itself: a top-level window's frame and caption
// (title, small icon, close box) and a child window's border and edges.
#pragma once

#include <string>

#include "win/user.h"

namespace platform::gdi {

struct FrameLook {
    HWND window = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;
    bool visible = false;
    bool active = false;
    HICON smallIcon = nullptr;
    SIZE size{};     // the window rectangle's
    RECT client{};   // the client area in window coordinates
    RECT closeBox{}; // empty without one
};

// Makes or resizes the window's image and, for a shown window, draws its frame and caption.
// Safe with the window manager's lock held.
void paintFrame(const FrameLook& look);
// The image goes with the window.
void forgetFrame(HWND window);
// A child window's border and edges, around its client area.
void drawChildEdges(HWND window);

} // namespace platform::gdi
