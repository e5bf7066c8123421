// Where a window's drawing lands: every window of a tree draws into its top-level window's
// image, shifted to its own place and cut to what of it can be seen.
#pragma once

#include <optional>
#include <vector>

#include "win/user.h"

namespace platform::user {

enum class TargetArea { Client, Window };

struct PaintTarget {
    HWND top = nullptr;
    SIZE topSize{};
    // The drawing origin (the client area's or the window's top left) in the top-level
    // window's coordinates.
    POINT origin{};
    // The area in its own coordinates: (0, 0, width, height).
    RECT bounds{};
    // What may be drawn on, in the top-level window's coordinates: the part asked for, within
    // the window and the client areas of its ancestors, without the siblings lying above it
    // (and the children of a window that clips them). Empty for a window that is not shown.
    std::vector<RECT> clip;
    // The font of the nearest window up the tree that was given one (dialogs are), or null.
    HFONT font = nullptr;
};

// `part` in the area's own coordinates, null for all of it. Nothing for a window that is not
// there. Takes the window manager's lock.
std::optional<PaintTarget> paintTarget(HWND window, TargetArea area, const RECT* part);

// The window property that carries a window's font for drawing.
inline constexpr const char* kFontProperty = "vistrel.font";

} // namespace platform::user
