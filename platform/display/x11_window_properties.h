// What the X window manager and other X clients read of a window: its title, class, process,
// icon, fixed place, and that it draws its own frame.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "display/backend.h"
#include "win/user.h"

namespace platform::display {

struct X11Atoms {
    Atom protocols = 0;
    Atom deleteWindow = 0;
    Atom motifHints = 0;
    Atom netName = 0;
    Atom netIconName = 0;
    Atom utf8 = 0;
    Atom netIcon = 0;
    Atom netPid = 0;
    Atom netSupported = 0;
    Atom netMoveResize = 0;

    explicit X11Atoms(Display* display);
};

// Once, when the X window is made: class from the program's name, the close box protocol,
// no decorations from the X window manager, the process id.
void setFixedProperties(Display* display, Window window, const X11Atoms& atoms);
void setTitle(Display* display, Window window, const X11Atoms& atoms, const std::string& title);
// What the window is to the window manager: its type and state, and whether it takes the
// focus when shown (a tool window does not: no input hint, no user time).
void setKindProperties(Display* display, Window window, SurfaceKind kind);
// Whether a window manager runs that moves windows on request (_NET_WM_MOVERESIZE).
bool managerMovesWindows(Display* display, const X11Atoms& atoms);
// Place and size as the program asks; the window manager should neither move nor size it.
void setPlacement(Display* display, Window window, const RECT& rect);
// The images of the window's icons; an icon without pixels removes the property.
void setIcons(Display* display, Window window, const X11Atoms& atoms, HICON small, HICON big);

} // namespace platform::display
