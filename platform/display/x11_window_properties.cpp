#include "display/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <vector>

#include "platform/resources.h"

namespace platform::display {
namespace {

Atom atom(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

bool ascii(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

void setText(Display* display, Window window, Atom property, Atom type, const std::string& text) {
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
}

} // namespace

X11Atoms::X11Atoms(Display* display) {
    // One round trip for all of them rather than one each: they are asked for at start-up.
    char* names[] = {
        const_cast<char*>("WM_PROTOCOLS"),      const_cast<char*>("WM_DELETE_WINDOW"),
        const_cast<char*>("_MOTIF_WM_HINTS"),   const_cast<char*>("_NET_WM_NAME"),
        const_cast<char*>("_NET_WM_ICON_NAME"), const_cast<char*>("UTF8_STRING"),
        const_cast<char*>("_NET_WM_ICON"),      const_cast<char*>("_NET_WM_PID"),
        const_cast<char*>("_NET_SUPPORTED"),    const_cast<char*>("_NET_WM_MOVERESIZE")};
    Atom* const fields[] = {&protocols, &deleteWindow, &motifHints, &netName,      &netIconName,
                            &utf8,      &netIcon,      &netPid,     &netSupported, &netMoveResize};
    static_assert(std::size(names) == std::size(fields));
    Atom atoms[std::size(names)] = {};
    XInternAtoms(display, names, static_cast<int>(std::size(names)), False, atoms);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = atoms[i];
    }
}

void setKindProperties(Display* display, Window window, SurfaceKind kind) {
    if (kind == SurfaceKind::Normal) {
        return;
    }
    const Atom type = atom(display, "_NET_WM_WINDOW_TYPE");
    const Atom typeValue =
        atom(display, kind == SurfaceKind::Menu ? "_NET_WM_WINDOW_TYPE_POPUP_MENU"
                                                : "_NET_WM_WINDOW_TYPE_UTILITY");
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&typeValue), 1);
    if (kind != SurfaceKind::Tool) {
        return;
    }
    const Atom states[3] = {atom(display, "_NET_WM_STATE_SKIP_TASKBAR"),
                            atom(display, "_NET_WM_STATE_SKIP_PAGER"),
                            atom(display, "_NET_WM_STATE_ABOVE")};
    XChangeProperty(display, window, atom(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 3);
    // User time 0: mapping it is no reason to give it the focus; no input hint: the manager
    // never gives it the focus, only the program does, when the person clicks it.
    const long never = 0;
    XChangeProperty(display, window, atom(display, "_NET_WM_USER_TIME"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&never), 1);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = False;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);
}

bool managerMovesWindows(Display* display, const X11Atoms& atoms) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atoms.netSupported, 0, 4096, False,
                           XA_ATOM, &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return false;
    }
    bool found = false;
    if (type == XA_ATOM && format == 32) {
        const auto* supported = reinterpret_cast<const Atom*>(data);
        found = std::find(supported, supported + count, atoms.netMoveResize) != supported + count;
    }
    XFree(data);
    return found;
}

void setFixedProperties(Display* display, Window window, const X11Atoms& atoms) {
    // "lumiset" / "Lumiset", as desktops group windows by class.
    std::string name = program_invocation_short_name;
    std::string className = name;
    if (!className.empty()) {
        className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(className[0])));
    }
    XClassHint classHint{name.data(), className.data()};
    XSetClassHint(display, window, &classHint);

    Atom deleteWindow = atoms.deleteWindow;
    XSetWMProtocols(display, window, &deleteWindow, 1);

    // flags = decorations, decorations = none: the platform draws its own frame and caption.
    const long motif[5] = {2, 0, 0, 0, 0};
    XChangeProperty(display, window, atoms.motifHints, atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);

    const long pid = static_cast<long>(::getpid());
    XChangeProperty(display, window, atoms.netPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);
}

void setTitle(Display* display, Window window, const X11Atoms& atoms, const std::string& title) {
    // WM_NAME may carry any encoding; old clients read plain ASCII best as STRING.
    const Atom legacyType = ascii(title) ? XA_STRING : atoms.utf8;
    setText(display, window, XA_WM_NAME, legacyType, title);
    setText(display, window, XA_WM_ICON_NAME, legacyType, title);
    setText(display, window, atoms.netName, atoms.utf8, title);
    setText(display, window, atoms.netIconName, atoms.utf8, title);
}

void setPlacement(Display* display, Window window, const RECT& rect) {
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize;
    hints.x = rect.left;
    hints.y = rect.top;
    hints.width = std::max(1L, static_cast<long>(rect.right - rect.left));
    hints.height = std::max(1L, static_cast<long>(rect.bottom - rect.top));
    hints.min_width = hints.max_width = hints.width;
    hints.min_height = hints.max_height = hints.height;
    XSetWMNormalHints(display, window, &hints);
}

void setIcons(Display* display, Window window, const X11Atoms& atoms, HICON small, HICON big) {
    // _NET_WM_ICON: width, height, then the pixels as 0xAARRGGBB, one long each, per image.
    std::vector<long> data;
    for (HICON icon : {small, big}) {
        if (icon == nullptr || (icon == small && icon == big && !data.empty())) {
            continue;
        }
        for (const auto& image : resources::iconImages(icon)) {
            if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
                continue;
            }
            data.push_back(image.width);
            data.push_back(image.height);
            const long count = static_cast<long>(image.width) * image.height;
            for (long i = 0; i < count; ++i) {
                data.push_back(static_cast<long>(image.pixels[i]));
            }
        }
    }
    if (data.empty()) {
        XDeleteProperty(display, window, atoms.netIcon);
        return;
    }
    XChangeProperty(display, window, atoms.netIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

} // namespace platform::display
