// Window geometry: the frame that a style gives a window, where its client area lies, and the
// caption's boxes. Every function taking a Window expects the window manager's lock held.
//
// Frame sizes are those of the classic desktop the program was laid out for: a window with a
// caption (or a dialog, sizing or modal frame) has a 3-pixel frame, a caption adds 19 pixels,
// so the client area starts 3 pixels in and 22 pixels down; a plain border is 1 pixel, a
// sunken client edge 2 more and a static edge 1 more.
#pragma once

#include "user/saturating.h"
#include "user/window.h"

namespace platform::user {

constexpr int kFrame = 3;
constexpr int kCaption = 19;
constexpr int kBorder = 1;
constexpr int kClientEdge = 2;
constexpr int kStaticEdge = 1;
// The caption's buttons: each in an 18 x 18 cell, drawn 16 x 14.
constexpr int kCaptionButtonWidth = 16;
constexpr int kCaptionButtonHeight = 14;
// A minimised top-level window's size.
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 24;
constexpr int kMinimizedPosition = -32000;

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

inline bool hasCaption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}
// The non-client thickness on each side.
Insets nonClient(DWORD style, DWORD exStyle);

// Sizes and offsets saturate rather than wrap (see saturating.h).
int width(const RECT& rect);
int height(const RECT& rect);
bool contains(const RECT& rect, POINT point);
bool empty(const RECT& rect);
RECT intersection(const RECT& a, const RECT& b);
RECT bounds(const RECT& a, const RECT& b);
RECT offset(RECT rect, int dx, int dy);
// A rectangle of the given size at (x, y); the origin is held back from the end of the int
// range so that the size is kept whole.
RECT placed(int x, int y, int cx, int cy);

// Screen position of the window's top-left corner and of its client area's.
POINT windowOrigin(const Window& window);
POINT clientOrigin(const Window& window);
RECT screenRect(const Window& window);
// (0, 0, client width, client height).
RECT clientRect(const Window& window);
// The client area within the window (window coordinates).
RECT clientArea(const Window& window);
// The window and all its ancestors are shown.
bool reallyVisible(const Window& window);
// The top-level window the window belongs to.
Window* rootOf(const Window& window);
bool isDescendant(const Window& ancestor, HWND window);

// The caption's close box and system-menu box in window coordinates (empty without them).
RECT closeBox(const Window& window);
RECT systemMenuBox(const Window& window);
// What the default procedure answers to WM_NCHITTEST at a screen point.
LRESULT hitTest(const Window& window, POINT screen);

} // namespace platform::user
