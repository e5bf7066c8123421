/*
 * Places, shows, enables and measures windows. setWindowPos is the core: it fills in the unchanged
 * geometry, lets the window amend the request through WM_WINDOWPOSCHANGING, applies position, Z
 * order and visibility under the window manager's lock, and queues repaints for the window and for
 * what it uncovered in its parent. It then activates the window and reports WM_WINDOWPOSCHANGED
 * with the lock released. showWindow turns show commands into style changes followed by
 * setWindowPos calls. The exported functions wrap these or read window state, and some fall back
 * to the window station's records for handles not in the local table.
 */
#include "user/placement.h"

#include <algorithm>

#include "platform/screen.h"
#include "user/activation.h"
#include "user/geometry.h"
#include "user/messaging.h"
#include "user/paint.h"
#include "user/top_level.h"
#include "user/window_station.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

bool sameOrigin(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top;
}
bool sameSize(const RECT& a, const RECT& b) {
    return width(a) == width(b) && height(a) == height(b);
}

// Activation happens on the window's own thread, as its messages must run there.
void activateOnItsThread(HWND handle) {
    auto window = windows().find(handle);
    if (window) {
        // The lambda reports nonzero when activate returned a window.
        runOnThread(*window, [&]() -> LRESULT { return activate(handle, WA_ACTIVE) != nullptr; });
    }
}

} // namespace

BOOL setWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    auto window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    WINDOWPOS pos{handle, insertAfter, x, y, cx, cy, flags};
    {
        auto guard = windows().lock();
        // The current origin and size are filled in, so a WM_WINDOWPOSCHANGING handler always sees
        // complete geometry.
        if ((flags & SWP_NOMOVE) != 0) {
            pos.x = window->rect.left;
            pos.y = window->rect.top;
        }
        if ((flags & SWP_NOSIZE) != 0) {
            pos.cx = width(window->rect);
            pos.cy = height(window->rect);
        }
    }
    if ((flags & SWP_NOSENDCHANGING) == 0) {
        sendMessage(*window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    }
    // The handler may have changed the flags in pos, and those flags govern the rest of the call.
    flags = pos.flags;
    bool shown = false;
    bool hidden = false;
    bool moved = false;
    bool sized = false;
    bool topLevel = false;
    bool canActivate = false;
    {
        auto guard = windows().lock();
        // The window may have been destroyed while the message ran, so the handle is checked again
        // under the lock.
        if (windows().get(handle) == nullptr) {
            return FALSE;
        }
        const RECT old = window->rect;
        const bool move = (flags & SWP_NOMOVE) == 0;
        const bool size = (flags & SWP_NOSIZE) == 0;
        const RECT next = placed(move ? pos.x : old.left, move ? pos.y : old.top,
                                 size ? pos.cx : width(old), size ? pos.cy : height(old));
        // moved and sized compare against the real old rect, so a call that repeats the current
        // geometry counts as neither.
        moved = !sameOrigin(old, next);
        sized = !sameSize(old, next);
        // This is captured before any change, because uncovering the parent only matters if the
        // window could be seen before.
        const bool wasVisible = reallyVisible(*window);
        window->rect = next;
        // normalRect follows only the restored geometry; minimised or maximised sizes leave it
        // alone.
        if ((window->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) {
            window->normalRect = next;
        }
        if ((flags & SWP_NOZORDER) == 0) {
            if (pos.hwndInsertAfter == HWND_TOPMOST) {
                window->exStyle |= WS_EX_TOPMOST;
            } else if (pos.hwndInsertAfter == HWND_NOTOPMOST) {
                window->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
            }
            windows().restack(*window, pos.hwndInsertAfter);
        }
        // Visibility toggles only when the style actually differs. If both flags are given and the
        // window is hidden, showing wins.
        if ((flags & SWP_SHOWWINDOW) != 0 && (window->style & WS_VISIBLE) == 0) {
            window->style |= WS_VISIBLE;
            shown = true;
        } else if ((flags & SWP_HIDEWINDOW) != 0 && (window->style & WS_VISIBLE) != 0) {
            window->style &= ~static_cast<DWORD>(WS_VISIBLE);
            hidden = true;
        }
        if (shown || hidden) {
            visibilityChanged(*window, shown);
        }
        if ((flags & SWP_NOREDRAW) == 0) {
            // A window just shown was already fully invalidated by visibilityChanged, so only a
            // resize of a visible window is invalidated here.
            if (!shown && sized && reallyVisible(*window)) {
                invalidate(*window, nullptr, true, Children::All);
            }
            // What the window uncovered in its parent is the parent's to paint again.
            Window* parent = windows().get(window->parent);
            // old is the window's former rect in its parent's client coordinates, which is what
            // the parent's invalidation expects.
            if (parent != nullptr && wasVisible && (hidden || moved || sized)) {
                invalidate(*parent, &old, true, Children::Default);
            }
            // A child that only moved is repainted entirely; a resize was already handled above.
            if (parent != nullptr && moved && !sized && reallyVisible(*window)) {
                invalidate(*window, nullptr, true, Children::All);
            }
        }
        topLevel = window->parent == nullptr;
        // Only visible, enabled top-level windows without SWP_NOACTIVATE are activated.
        canActivate = topLevel && (flags & SWP_NOACTIVATE) == 0 &&
                      (window->style & WS_VISIBLE) != 0 && (window->style & WS_DISABLED) == 0;
        announce(*window);
    }
    if (hidden) {
        leaving(handle, false);
    }
    if (canActivate) {
        activateOnItsThread(handle);
    }
    WINDOWPOS changed = pos;
    // Unchanged parts are reported as SWP_NOMOVE or SWP_NOSIZE. Example: a move to the same origin
    // with a new width reports SWP_NOMOVE only.
    changed.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    {
        // The rect is read again because activation ran without the lock.
        auto guard = windows().lock();
        changed.x = window->rect.left;
        changed.y = window->rect.top;
        changed.cx = width(window->rect);
        changed.cy = height(window->rect);
    }
    sendMessage(*window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    return TRUE;
}

BOOL showWindow(HWND handle, int command) {
    auto window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    bool wasVisible = false;
    bool iconic = false;
    bool zoomed = false;
    RECT normal{};
    {
        // This snapshot drives every branch below, even after setWindowPos has changed the style.
        auto guard = windows().lock();
        wasVisible = (window->style & WS_VISIBLE) != 0;
        iconic = (window->style & WS_MINIMIZE) != 0;
        zoomed = (window->style & WS_MAXIMIZE) != 0;
        normal = window->normalRect;
    }
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
    // WM_SHOWWINDOW TRUE goes only to a window that was hidden before the call.
    auto announceShow = [&] {
        if (!wasVisible) {
            sendMessage(*window, WM_SHOWWINDOW, TRUE, 0);
        }
    };
    auto setStyle = [&](DWORD set, DWORD clear) {
        auto guard = windows().lock();
        window->style = (window->style & ~clear) | set;
    };
    switch (command) {
    case SW_HIDE:
        // Hiding a hidden window sends nothing and reports that it was not visible.
        if (!wasVisible) {
            return FALSE;
        }
        sendMessage(*window, WM_SHOWWINDOW, FALSE, 0);
        setWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | keep);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        announceShow();
        if (!iconic) {
            // WS_MINIMIZE is set before the move, so setWindowPos leaves normalRect holding the
            // restored geometry.
            setStyle(WS_MINIMIZE, WS_MAXIMIZE);
            setWindowPos(handle, nullptr, kMinimizedPosition, kMinimizedPosition, kMinimizedWidth,
                         kMinimizedHeight, SWP_SHOWWINDOW | keep);
        } else {
            // An already minimised window is only shown, keeping its place.
            setWindowPos(handle, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | keep);
        }
        // A minimised window keeps the activation only when asked to show minimised.
        if (command == SW_SHOWMINIMIZED) {
            activateOnItsThread(handle);
        } else {
            leaving(handle, false);
        }
        break;
    }
    case SW_SHOWMAXIMIZED: {
        announceShow();
        const SIZE screen = platform::screen::size();
        DWORD style = 0;
        DWORD exStyle = 0;
        {
            auto guard = windows().lock();
            style = window->style;
            exStyle = window->exStyle;
        }
        // The frame insets of the current styles give the offset and the extra size passed for the
        // maximised placement.
        const Insets insets = nonClient(style, exStyle);
        // As with minimising, the style is set first so the maximised rect does not overwrite
        // normalRect.
        setStyle(WS_MAXIMIZE, WS_MINIMIZE);
        setWindowPos(handle, nullptr, -insets.left, -insets.left,
                     screen.cx + insets.left + insets.right,
                     screen.cy + insets.left + insets.bottom, SWP_SHOWWINDOW | SWP_NOZORDER);
        break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWDEFAULT: {
        // A minimised window that refuses WM_QUERYOPEN stays as it is, and only its previous
        // visibility is reported.
        if (iconic && sendMessage(*window, WM_QUERYOPEN, 0, 0) == FALSE) {
            return wasVisible ? TRUE : FALSE;
        }
        announceShow();
        const UINT activation = command == SW_SHOWNOACTIVATE ? SWP_NOACTIVATE : 0;
        if (iconic || zoomed) {
            // The styles are cleared first, so setWindowPos records the restored rect as
            // normalRect again.
            setStyle(0, WS_MINIMIZE | WS_MAXIMIZE);
            setWindowPos(handle, nullptr, normal.left, normal.top, width(normal), height(normal),
                         SWP_SHOWWINDOW | SWP_NOZORDER | activation);
        } else {
            setWindowPos(handle, nullptr, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | activation);
        }
        break;
    }
    case SW_SHOW:
    case SW_SHOWNA:
        announceShow();
        setWindowPos(handle, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         (command == SW_SHOWNA ? SWP_NOACTIVATE : 0));
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The result is whether the window was visible before the call, not whether the command
    // changed anything.
    return wasVisible ? TRUE : FALSE;
}

} // namespace platform::user

extern "C" {

PLATFORM_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                               UINT flags) {
    return platform::user::setWindowPos(window, insertAfter, x, y, width, height, flags);
}

PLATFORM_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    // Keeps the Z order and activation. A FALSE repaint suppresses all invalidation, including the
    // parent's uncovered area.
    return platform::user::setWindowPos(window, nullptr, x, y, width, height,
                                        SWP_NOZORDER | SWP_NOACTIVATE |
                                            (repaint ? 0 : SWP_NOREDRAW));
}

PLATFORM_API BOOL BringWindowToTop(HWND window) {
    // SWP_NOACTIVATE is not set, so a visible, enabled top-level window is also activated.
    return platform::user::setWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A window of another process is not shown or hidden from here: the answer is FALSE.
PLATFORM_API BOOL ShowWindow(HWND window, int command) {
    return platform::user::showWindow(window, command);
}

PLATFORM_API BOOL EnableWindow(HWND handle, BOOL enable) {
    using namespace platform::user;
    auto window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    bool wasDisabled = false;
    {
        auto guard = windows().lock();
        wasDisabled = (window->style & WS_DISABLED) != 0;
    }
    // A window already in the requested state gets no messages. Example: enabling an enabled
    // window returns FALSE at once.
    if (wasDisabled == !enable) {
        return wasDisabled ? TRUE : FALSE;
    }
    if (!enable) {
        // WM_CANCELMODE is sent while the window is still enabled, before the style changes.
        sendMessage(*window, WM_CANCELMODE, 0, 0);
    }
    {
        auto guard = windows().lock();
        if (enable) {
            window->style &= ~static_cast<DWORD>(WS_DISABLED);
        } else {
            window->style |= WS_DISABLED;
        }
    }
    if (!enable) {
        // A disabled window keeps neither the focus nor the capture.
        HWND focus = GetFocus();
        bool inside = false;
        {
            auto guard = windows().lock();
            // GetFocus runs without the lock; only the descendant test needs it.
            inside = focus != nullptr && (focus == handle || isDescendant(*window, focus));
        }
        if (inside) {
            SetFocus(nullptr);
        }
        if (GetCapture() == handle) {
            ReleaseCapture();
        }
    }
    sendMessage(*window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // Returns nonzero when the window was disabled before the call.
    return wasDisabled ? TRUE : FALSE;
}

PLATFORM_API BOOL IsWindowEnabled(HWND handle) {
    using namespace platform::user;
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

PLATFORM_API BOOL IsWindowVisible(HWND handle) {
    using namespace platform::user;
    {
        auto guard = windows().lock();
        if (const Window* window = windows().get(handle)) {
            return reallyVisible(*window) ? TRUE : FALSE;
        }
    }
    // Handles not in the local table are answered from the window station's record, and unknown
    // ones read as not visible.
    auto record = handle != nullptr ? station().lookup(handle) : std::nullopt;
    return record && record->visible ? TRUE : FALSE;
}

PLATFORM_API BOOL IsIconic(HWND handle) {
    using namespace platform::user;
    {
        auto guard = windows().lock();
        if (const Window* window = windows().get(handle)) {
            return (window->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
        }
    }
    auto record = handle != nullptr ? station().lookup(handle) : std::nullopt;
    return record && record->iconic ? TRUE : FALSE;
}

PLATFORM_API BOOL IsZoomed(HWND handle) {
    using namespace platform::user;
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    return window != nullptr && (window->style & WS_MAXIMIZE) != 0 ? TRUE : FALSE;
}

PLATFORM_API BOOL GetWindowRect(HWND handle, LPRECT rect) {
    using namespace platform::user;
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        auto guard = windows().lock();
        // The desktop window reports the whole screen, both here and in GetClientRect.
        if (handle == GetDesktopWindow()) {
            const SIZE screen = platform::screen::size();
            *rect = RECT{0, 0, screen.cx, screen.cy};
            return TRUE;
        }
        if (const Window* window = windows().get(handle)) {
            *rect = screenRect(*window);
            return TRUE;
        }
    }
    // A handle from neither source fails with ERROR_INVALID_WINDOW_HANDLE.
    if (auto record = handle != nullptr ? station().lookup(handle) : std::nullopt) {
        *rect = record->rect;
        return TRUE;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

PLATFORM_API BOOL GetClientRect(HWND handle, LPRECT rect) {
    using namespace platform::user;
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto guard = windows().lock();
    if (handle == GetDesktopWindow()) {
        const SIZE screen = platform::screen::size();
        *rect = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = clientRect(*window);
    return TRUE;
}

PLATFORM_API int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    using namespace platform::user;
    auto guard = windows().lock();
    // Null and the desktop both stand for screen coordinates, with origin (0,0).
    auto originOf = [&](HWND handle, bool& ok) -> POINT {
        ok = true;
        if (handle == nullptr || handle == GetDesktopWindow()) {
            return POINT{};
        }
        const Window* window = windows().get(handle);
        if (window == nullptr) {
            ok = false;
            return POINT{};
        }
        return clientOrigin(*window);
    };
    bool okFrom = false;
    bool okTo = false;
    const POINT a = originOf(from, okFrom);
    const POINT b = originOf(to, okTo);
    if (!okFrom || !okTo) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The offset from one client origin to the other, clamped so extreme origins cannot overflow.
    // Example: from (100,50) to (30,20) gives (70,30), so the point (5,5) becomes (75,35).
    const LONG dx = subClamped(a.x, b.x);
    const LONG dy = subClamped(a.y, b.y);
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x = addClamped(points[i].x, dx);
        points[i].y = addClamped(points[i].y, dy);
    }
    // The error is cleared, so a zero result with ERROR_SUCCESS means a zero offset rather than a
    // failure.
    SetLastError(ERROR_SUCCESS);
    // Only the low 16 bits of each offset fit in the result.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

PLATFORM_API BOOL ClientToScreen(HWND window, LPPOINT point) {
    // IsWindow is checked first because MapWindowPoints would take a null handle for the screen.
    if (point == nullptr || !IsWindow(window)) {
        return FALSE;
    }
    MapWindowPoints(window, nullptr, point, 1);
    return TRUE;
}

PLATFORM_API BOOL ScreenToClient(HWND window, LPPOINT point) {
    if (point == nullptr || !IsWindow(window)) {
        return FALSE;
    }
    MapWindowPoints(nullptr, window, point, 1);
    return TRUE;
}

PLATFORM_API BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
    using namespace platform::user;
    if (placement == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    // A minimised style is checked before a maximised one.
    placement->showCmd = (window->style & WS_MINIMIZE) != 0   ? SW_SHOWMINIMIZED
                         : (window->style & WS_MAXIMIZE) != 0 ? SW_SHOWMAXIMIZED
                                                              : SW_SHOWNORMAL;
    placement->ptMinPosition = window->minPosition;
    placement->ptMaxPosition = window->maxPosition;
    placement->rcNormalPosition = window->normalRect;
    return TRUE;
}

PLATFORM_API BOOL SetWindowPlacement(HWND handle, const WINDOWPLACEMENT* placement) {
    using namespace platform::user;
    // A structure whose length field does not match is rejected.
    if (placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool restored = false;
    {
        auto guard = windows().lock();
        Window* window = windows().get(handle);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // The saved positions are stored before showWindow, so a restore in it uses the new normal
        // rect.
        window->normalRect = placement->rcNormalPosition;
        window->minPosition = placement->ptMinPosition;
        window->maxPosition = placement->ptMaxPosition;
        restored = (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0;
    }
    // Only a window in the normal state moves now; a minimised or maximised one keeps its rect
    // until it is restored.
    if (restored) {
        const RECT& r = placement->rcNormalPosition;
        setWindowPos(handle, nullptr, r.left, r.top, width(r), height(r),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The result of showWindow is not passed on; success is reported once the positions are
    // stored.
    showWindow(handle, static_cast<int>(placement->showCmd));
    return TRUE;
}

PLATFORM_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    using namespace platform::user;
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Grows a client rect into a window rect. With a menu, its height is added above. Example: a
    // top inset of 20 and a menu of 19 move top from 0 to -39.
    const Insets insets = nonClient(style, exStyle);
    rect->left = subClamped(rect->left, insets.left);
    rect->top = subClamped(rect->top, insets.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0));
    rect->right = addClamped(rect->right, insets.right);
    rect->bottom = addClamped(rect->bottom, insets.bottom);
    return TRUE;
}

PLATFORM_API BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    // Same as AdjustWindowRectEx with no extended styles.
    return AdjustWindowRectEx(rect, style, menu, 0);
}
}
