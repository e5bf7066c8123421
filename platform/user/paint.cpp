#include "user/paint.h"

#include <algorithm>

#include "gdi/device_contexts.h"
#include "gdi/non_client.h"
#include "user/geometry.h"
#include "user/messaging.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

bool reaches(const Window& window, Children children) {
    return children == Children::All ||
           (children == Children::Default && (window.style & WS_CLIPCHILDREN) == 0);
}

// The part of a rectangle in the window's client coordinates that falls on a child, in the
// child's client coordinates.
std::optional<RECT> onChild(const RECT& rect, const Window& child) {
    const RECT hit = intersection(rect, child.rect);
    if (empty(hit)) {
        return std::nullopt;
    }
    const RECT area = clientArea(child);
    return offset(hit, -child.rect.left - area.left, -child.rect.top - area.top);
}

} // namespace

Children childrenRule(UINT flags) {
    if ((flags & RDW_ALLCHILDREN) != 0) {
        return Children::All;
    }
    if ((flags & RDW_NOCHILDREN) != 0) {
        return Children::None;
    }
    return Children::Default;
}

void syncPaint(Window& window) {
    const bool pending = (window.updatePending || window.internalPaint) && reallyVisible(window);
    window.queue()->setPaintPending(window.handle(), pending);
}

void invalidate(Window& window, const RECT* rect, bool erase, Children children) {
    if (!reallyVisible(window)) {
        return;
    }
    const RECT area = clientRect(window);
    const RECT part = rect != nullptr ? intersection(*rect, area) : area;
    if (!empty(part)) {
        window.update = window.updatePending ? bounds(window.update, part) : part;
        window.updatePending = true;
        window.erasePending = window.erasePending || erase;
        syncPaint(window);
    }
    if (!reaches(window, children)) {
        return;
    }
    // Children are placed in this window's client coordinates.
    const RECT whole = rect != nullptr ? *rect : area;
    const Children next = children == Children::All ? Children::All : Children::Default;
    for (HWND handle : window.children) {
        Window* child = windows().get(handle);
        if (child == nullptr || (child->style & WS_VISIBLE) == 0) {
            continue;
        }
        if (auto childRect = onChild(whole, *child)) {
            invalidate(*child, &*childRect, erase, next);
        }
    }
}

void validate(Window& window, const RECT* rect, Children children) {
    if (window.updatePending) {
        const RECT area = clientRect(window);
        const RECT part = rect != nullptr ? intersection(*rect, area) : area;
        RECT& update = window.update;
        if (rect == nullptr || (part.left <= update.left && part.top <= update.top &&
                                part.right >= update.right && part.bottom >= update.bottom)) {
            update = RECT{};
        } else if (part.left <= update.left && part.right >= update.right) {
            // A full-width band off the top or the bottom shrinks the rectangle.
            if (part.top <= update.top && part.bottom > update.top) {
                update.top = part.bottom;
            } else if (part.bottom >= update.bottom && part.top < update.bottom) {
                update.bottom = part.top;
            }
        } else if (part.top <= update.top && part.bottom >= update.bottom) {
            if (part.left <= update.left && part.right > update.left) {
                update.left = part.right;
            } else if (part.right >= update.right && part.left < update.right) {
                update.right = part.left;
            }
        }
        if (empty(update)) {
            update = RECT{};
            window.updatePending = false;
            window.erasePending = false;
        }
        syncPaint(window);
    }
    if (!reaches(window, children)) {
        return;
    }
    const RECT whole = rect != nullptr ? *rect : clientRect(window);
    const Children next = children == Children::All ? Children::All : Children::Default;
    for (HWND handle : window.children) {
        Window* child = windows().get(handle);
        if (child == nullptr) {
            continue;
        }
        if (auto childRect = onChild(whole, *child)) {
            validate(*child, &*childRect, next);
        }
    }
}

void visibilityChanged(Window& window, bool shown) {
    if (shown && reallyVisible(window)) {
        invalidate(window, nullptr, true, Children::None);
    } else if (!reallyVisible(window)) {
        window.updatePending = false;
        window.erasePending = false;
        window.internalPaint = false;
        window.update = RECT{};
    }
    syncPaint(window);
    for (HWND handle : window.children) {
        if (Window* child = windows().get(handle)) {
            visibilityChanged(*child, shown);
        }
    }
}

std::optional<HWND> nextToPaint(MessageQueue& queue, const MessageFilter& filter) {
    const auto pending = queue.paintPending();
    if (pending.empty()) {
        return std::nullopt;
    }
    auto guard = windows().lock();
    for (HWND handle : pending) {
        Window* window = windows().get(handle);
        if (window == nullptr || !(window->updatePending || window->internalPaint) ||
            !reallyVisible(*window)) {
            queue.setPaintPending(handle, false);
            continue;
        }
        if (!filter.accepts(MSG{handle, WM_PAINT, 0, 0, 0, POINT{}})) {
            continue;
        }
        // A parent paints before its children, as they are drawn over it.
        bool ancestorFirst = false;
        for (const Window* up = windows().get(window->parent); up != nullptr;
             up = windows().get(up->parent)) {
            if (std::find(pending.begin(), pending.end(), up->handle()) != pending.end() &&
                (up->updatePending || up->internalPaint) &&
                filter.accepts(MSG{up->handle(), WM_PAINT, 0, 0, 0, POINT{}})) {
                ancestorFirst = true;
                break;
            }
        }
        if (!ancestorFirst) {
            return handle;
        }
    }
    return std::nullopt;
}

void updateNow(HWND handle, Children children, bool eraseOnly) {
    bool paint = false;
    bool erase = false;
    std::vector<HWND> next;
    {
        auto guard = windows().lock();
        Window* window = windows().get(handle);
        if (window == nullptr || !reallyVisible(*window)) {
            return;
        }
        paint = window->updatePending || window->internalPaint;
        erase = window->erasePending;
        if (reaches(*window, children)) {
            next = window->children;
        }
    }
    if (eraseOnly) {
        if (erase) {
            HDC dc = gdi::deviceContexts().take(handle);
            if (sendTo(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0) {
                auto guard = windows().lock();
                if (Window* window = windows().get(handle)) {
                    window->erasePending = false;
                }
            }
            gdi::deviceContexts().give(handle, dc);
        }
    } else if (paint) {
        sendTo(handle, WM_PAINT, 0, 0);
    }
    const Children rule = children == Children::All ? Children::All : Children::Default;
    for (HWND child : next) {
        updateNow(child, rule, eraseOnly);
    }
}

} // namespace platform::user

extern "C" {

PLATFORM_API HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    using namespace platform::user;
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT area{};
    bool erase = false;
    {
        auto guard = windows().lock();
        Window* window = windows().get(handle);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Validated at the start: what is invalidated while painting asks for another paint.
        if (window->updatePending) {
            area = intersection(window->update, clientRect(*window));
        }
        erase = window->erasePending;
        window->update = RECT{};
        window->updatePending = false;
        window->erasePending = false;
        window->internalPaint = false;
        syncPaint(*window);
    }
    // A child's border and edges are its own to draw, before what lies inside them.
    platform::gdi::drawChildEdges(handle);
    HDC dc = platform::gdi::deviceContexts().take(handle, area, true);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = area;
    paint->fErase = FALSE;
    if (erase) {
        const UINT message = IsIconic(handle) ? WM_ICONERASEBKGND : WM_ERASEBKGND;
        // An answer of 0 leaves the erasing to the painter.
        paint->fErase = sendTo(handle, message, reinterpret_cast<WPARAM>(dc), 0) == 0;
    }
    return dc;
}

PLATFORM_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return FALSE;
    }
    platform::gdi::deviceContexts().give(window, paint->hdc);
    return TRUE;
}

PLATFORM_API BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN region, UINT flags) {
    using namespace platform::user;
    if (region != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<HWND> targets;
    {
        auto guard = windows().lock();
        if (handle == nullptr || handle == GetDesktopWindow()) {
            targets = windows().topLevels();
        } else if (windows().get(handle) != nullptr) {
            targets.push_back(handle);
        } else {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        const Children children = handle == nullptr ? Children::All : childrenRule(flags);
        for (HWND target : targets) {
            Window* window = windows().get(target);
            if (window == nullptr) {
                continue;
            }
            const RECT* part = handle == nullptr ? nullptr : rect;
            if ((flags & RDW_INVALIDATE) != 0) {
                invalidate(*window, part, (flags & RDW_ERASE) != 0, children);
            }
            if ((flags & RDW_INTERNALPAINT) != 0 && reallyVisible(*window)) {
                window->internalPaint = true;
                syncPaint(*window);
            }
            if ((flags & RDW_VALIDATE) != 0) {
                validate(*window, part, children);
                if ((flags & RDW_NOERASE) != 0) {
                    window->erasePending = false;
                }
                if ((flags & RDW_NOINTERNALPAINT) != 0) {
                    window->internalPaint = false;
                    syncPaint(*window);
                }
            }
        }
    }
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) != 0) {
        for (HWND target : targets) {
            updateNow(target, handle == nullptr ? Children::All : childrenRule(flags),
                      (flags & RDW_UPDATENOW) == 0);
        }
    }
    return TRUE;
}

PLATFORM_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

PLATFORM_API BOOL ValidateRect(HWND window, const RECT* rect) {
    return RedrawWindow(window, rect, nullptr, RDW_VALIDATE);
}

PLATFORM_API BOOL UpdateWindow(HWND window) {
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

PLATFORM_API BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase) {
    using namespace platform::user;
    bool pending = false;
    bool erasePending = false;
    {
        auto guard = windows().lock();
        Window* window = windows().get(handle);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        pending = window->updatePending;
        erasePending = window->erasePending;
        if (rect != nullptr) {
            *rect = pending ? window->update : RECT{};
        }
    }
    if (pending && erase && erasePending) {
        updateNow(handle, Children::None, true);
    }
    return pending ? TRUE : FALSE;
}
}
