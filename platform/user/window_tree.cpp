/*
 * Answers the window-tree queries of the Win32 API (desktop, parent, ancestor, sibling, lookup by
 * class and title, and hit testing) from this process's window table and the station's records of
 * other processes' top-level windows. Handles found only in the station records are treated as
 * top-level windows. topLevelOrder merges both sources into one Z order, and the sibling walks,
 * the desktop's first child and FindWindowA all go through it. Each query takes the table's lock
 * only while it reads windows and does no work on station records under it. The desktop is a fixed
 * handle that the table never contains, so each entry point maps it by hand.
 */
#include "user/window_tree.h"

#include <algorithm>

#include "user/geometry.h"
#include "user/messaging.h"
#include "user/names.h"
#include "user/window_station.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {

// Gathers stamps from both sources and sorts them with the highest stamp first, breaking ties by
// handle value. For example, local A stamp 5, foreign B stamp 9 and local C stamp 5 give B first,
// then A and C in ascending handle order.
std::vector<HWND> topLevelOrder() {
    struct Entry {
        HWND window;
        std::int64_t stamp;
    };
    std::vector<Entry> entries;
    {
        // The lock covers only the local read; station records are fetched after it is released,
        // so the result is two snapshots taken one after the other.
        auto guard = windows().lock();
        for (HWND handle : windows().topLevels()) {
            if (const Window* window = windows().get(handle)) {
                entries.push_back(Entry{handle, window->stamp});
            }
        }
    }
    for (const auto& record : station().foreign()) {
        entries.push_back(Entry{record.window, record.stamp});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.window < b.window;
    });
    std::vector<HWND> order;
    for (const auto& entry : entries) {
        order.push_back(entry.window);
    }
    return order;
}

// Descends from the top level through children, and at each level takes the first visible window
// whose screen rectangle holds the point. The candidate lists are walked front to back.
HWND windowAt(POINT screen) {
    auto guard = windows().lock();
    auto& table = windows();
    auto under = [&](const std::vector<HWND>& candidates) -> Window* {
        for (HWND handle : candidates) {
            Window* window = table.get(handle);
            if (window != nullptr && (window->style & WS_VISIBLE) != 0 &&
                contains(screenRect(*window), screen)) {
                return window;
            }
        }
        return nullptr;
    };
    Window* current = under(table.topLevels());
    while (current != nullptr) {
        // Descent stops at the current window when no visible child holds the point, when that
        // child is disabled, or when the point lies outside the current window's client area
        // (shifted to screen by its origin); a point on a frame or caption therefore returns the
        // frame's window.
        Window* child = under(current->children);
        if (child == nullptr || (child->style & WS_DISABLED) != 0 ||
            !contains(
                offset(clientArea(*current), windowOrigin(*current).x, windowOrigin(*current).y),
                screen)) {
            break;
        }
        current = child;
    }
    return current != nullptr ? current->handle() : nullptr;
}

} // namespace platform::user

namespace {

using namespace platform::user;

// A constant handle that is never put in the table; callers translate it to and from a null
// parent.
HWND desktop() {
    return reinterpret_cast<HWND>(kDesktopValue);
}

// The next, previous, first or last window among the siblings of a window.
HWND sibling(HWND handle, UINT command) {
    // The sibling list is copied under the lock and used after it is released. A window with no
    // parent, an unknown parent, or no listed siblings falls back to the merged top-level order,
    // which is also how a handle known only from station records finds its neighbours.
    std::vector<HWND> siblings;
    {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        if (window != nullptr && window->parent != nullptr) {
            if (const Window* parent = windows().get(window->parent)) {
                siblings = parent->children;
            }
        }
    }
    if (siblings.empty()) {
        siblings = topLevelOrder();
    }
    auto it = std::find(siblings.begin(), siblings.end(), handle);
    if (it == siblings.end()) {
        return nullptr;
    }
    // With siblings [X, Y, Z] and handle Y: first gives X, last gives Z, next gives Z and previous
    // gives X; next from Z and previous from X give null.
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

// A null name matches every class. Values up to 0xFFFF are an atom carried in the pointer and are
// compared with the class atom; anything else is compared by folded name.
bool classMatches(const Window& window, LPCSTR className) {
    if (className == nullptr) {
        return true;
    }
    if (reinterpret_cast<std::uintptr_t>(className) <= 0xFFFF) {
        return window.windowClass().atom ==
               static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className));
    }
    return foldedName(className) == foldedName(window.windowClass().name.c_str());
}

} // namespace

extern "C" {

PLATFORM_API HWND GetDesktopWindow() {
    return desktop();
}

// A pop-up window's "parent" is its owner, as on the system this reproduces.
PLATFORM_API HWND GetParent(HWND handle) {
    // An unknown handle sets ERROR_INVALID_WINDOW_HANDLE; a top-level window that is not a pop-up
    // has no parent here.
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window->parent != nullptr) {
        return window->parent;
    }
    return (window->style & WS_POPUP) != 0 ? window->owner : nullptr;
}

// The desktop is accepted as the new parent and stands for top level. The return value is the
// previous parent, the desktop for a top-level window, and null on failure with the error set.
PLATFORM_API HWND SetParent(HWND handle, HWND newParent) {
    auto guard = windows().lock();
    Window* window = windows().get(handle);
    if (window == nullptr ||
        (newParent != nullptr && newParent != desktop() && windows().get(newParent) == nullptr)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (newParent == desktop()) {
        newParent = nullptr;
    }
    const HWND old = window->parent != nullptr ? window->parent : desktop();
    windows().reparent(*window, newParent);
    return old;
}

// An unknown handle or flag gives null without setting an error.
PLATFORM_API HWND GetAncestor(HWND handle, UINT flags) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        return nullptr;
    }
    switch (flags) {
    case GA_PARENT:
        return window->parent != nullptr ? window->parent : desktop();
    case GA_ROOT:
        return rootOf(*window)->handle();
    case GA_ROOTOWNER: {
        const Window* root = rootOf(*window);
        // Follows owners from root to root until an owner is missing or not in this process's
        // table; the last root reached is returned.
        while (root->owner != nullptr && windows().get(root->owner) != nullptr) {
            root = rootOf(*windows().get(root->owner));
        }
        return root->handle();
    }
    default:
        return nullptr;
    }
}

// For the desktop only GW_CHILD answers, with the topmost window of any process. An unknown window
// gives null without an error; only an unknown command sets ERROR_INVALID_PARAMETER.
PLATFORM_API HWND GetWindow(HWND handle, UINT command) {
    if (handle == desktop()) {
        if (command != GW_CHILD) {
            return nullptr;
        }
        const auto order = topLevelOrder();
        return order.empty() ? nullptr : order.front();
    }
    switch (command) {
    case GW_CHILD: {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        return window == nullptr || window->children.empty() ? nullptr : window->children.front();
    }
    case GW_OWNER: {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        return window == nullptr ? nullptr : window->owner;
    }
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
        return sibling(handle, command);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Null asks for the topmost top-level window.
PLATFORM_API HWND GetTopWindow(HWND handle) {
    return GetWindow(handle == nullptr ? desktop() : handle, GW_CHILD);
}

PLATFORM_API BOOL IsChild(HWND parent, HWND handle) {
    auto guard = windows().lock();
    const Window* ancestor = windows().get(parent);
    return ancestor != nullptr && isDescendant(*ancestor, handle) ? TRUE : FALSE;
}

// Top-level windows of every process on the root, in Z order: the class by name (any case),
// the title exactly; a null argument matches anything.
PLATFORM_API HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    // Local windows are matched under the lock. Station records are read once, when the first
    // handle absent from the table is met. A handle missing from that later snapshot is skipped.
    const auto order = topLevelOrder();
    std::vector<StationRecord> foreign;
    bool foreignRead = false;
    for (HWND handle : order) {
        {
            auto guard = windows().lock();
            if (const Window* window = windows().get(handle)) {
                if (classMatches(*window, className) &&
                    (windowName == nullptr || window->title == windowName)) {
                    return handle;
                }
                continue;
            }
        }
        if (!foreignRead) {
            foreign = station().foreign();
            foreignRead = true;
        }
        auto record = std::find_if(foreign.begin(), foreign.end(),
                                   [&](const StationRecord& r) { return r.window == handle; });
        // A class given as an atom never matches a foreign window, since its record carries only a
        // name.
        if (record == foreign.end() ||
            (className != nullptr && reinterpret_cast<std::uintptr_t>(className) <= 0xFFFF)) {
            continue;
        }
        if ((className == nullptr ||
             foldedName(className) == foldedName(record->className.c_str())) &&
            (windowName == nullptr || record->title == windowName)) {
            return handle;
        }
    }
    return nullptr;
}

PLATFORM_API HWND WindowFromPoint(POINT point) {
    return windowAt(point);
}

// The point is tested against the parent's client rectangle, and then against each child's rect in
// list order, with no visibility or enabled test. The parent is returned when no child holds the
// point, and null when the point is outside the client area.
PLATFORM_API HWND ChildWindowFromPoint(HWND parent, POINT point) {
    auto guard = windows().lock();
    const Window* window = windows().get(parent);
    if (window == nullptr || !contains(clientRect(*window), point)) {
        return nullptr;
    }
    for (HWND handle : window->children) {
        const Window* child = windows().get(handle);
        if (child != nullptr && contains(child->rect, point)) {
            return handle;
        }
    }
    return parent;
}
}
