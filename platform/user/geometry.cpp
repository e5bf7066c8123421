#include "user/geometry.h"

#include <algorithm>
#include <limits>

#include "user/window_table.h"

namespace platform::user {

Insets nonClient(DWORD style, DWORD exStyle) {
    int frame = 0;
    if (hasCaption(style) || (style & (WS_DLGFRAME | WS_THICKFRAME)) != 0 ||
        (exStyle & WS_EX_DLGMODALFRAME) != 0) {
        frame = kFrame;
    } else if ((style & WS_BORDER) != 0) {
        frame = kBorder;
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        frame += kClientEdge;
    }
    if ((exStyle & WS_EX_STATICEDGE) != 0) {
        frame += kStaticEdge;
    }
    return Insets{frame, frame + (hasCaption(style) ? kCaption : 0), frame, frame};
}

int width(const RECT& rect) {
    return subClamped(rect.right, rect.left);
}
int height(const RECT& rect) {
    return subClamped(rect.bottom, rect.top);
}

bool contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

bool empty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT intersection(const RECT& a, const RECT& b) {
    RECT out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
    return empty(out) ? RECT{} : out;
}

RECT bounds(const RECT& a, const RECT& b) {
    if (empty(a)) {
        return b;
    }
    if (empty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT offset(RECT rect, int dx, int dy) {
    rect.left = addClamped(rect.left, dx);
    rect.right = addClamped(rect.right, dx);
    rect.top = addClamped(rect.top, dy);
    rect.bottom = addClamped(rect.bottom, dy);
    return rect;
}

RECT placed(int x, int y, int cx, int cy) {
    cx = std::max(0, cx);
    cy = std::max(0, cy);
    x = std::min(x, std::numeric_limits<int>::max() - cx);
    y = std::min(y, std::numeric_limits<int>::max() - cy);
    return RECT{x, y, x + cx, y + cy};
}

POINT windowOrigin(const Window& window) {
    if (window.parent == nullptr) {
        return POINT{window.rect.left, window.rect.top};
    }
    const Window* parent = windows().get(window.parent);
    POINT origin = parent != nullptr ? clientOrigin(*parent) : POINT{};
    return POINT{addClamped(origin.x, window.rect.left), addClamped(origin.y, window.rect.top)};
}

RECT clientArea(const Window& window) {
    const Insets insets = nonClient(window.style, window.exStyle);
    const int w = width(window.rect);
    const int h = height(window.rect);
    const int left = std::min(insets.left, w);
    const int top = std::min(insets.top, h);
    return RECT{left, top, std::max(left, subClamped(w, insets.right)),
                std::max(top, subClamped(h, insets.bottom))};
}

POINT clientOrigin(const Window& window) {
    const POINT origin = windowOrigin(window);
    const RECT area = clientArea(window);
    return POINT{addClamped(origin.x, area.left), addClamped(origin.y, area.top)};
}

RECT screenRect(const Window& window) {
    const POINT origin = windowOrigin(window);
    return RECT{origin.x, origin.y, addClamped(origin.x, width(window.rect)),
                addClamped(origin.y, height(window.rect))};
}

RECT clientRect(const Window& window) {
    const RECT area = clientArea(window);
    return RECT{0, 0, width(area), height(area)};
}

bool reallyVisible(const Window& window) {
    const Window* current = &window;
    while (current != nullptr) {
        if ((current->style & WS_VISIBLE) == 0) {
            return false;
        }
        if (current->parent == nullptr) {
            return true;
        }
        current = windows().get(current->parent);
    }
    return false;
}

Window* rootOf(const Window& window) {
    Window* current = windows().get(window.handle());
    while (current != nullptr && current->parent != nullptr) {
        current = windows().get(current->parent);
    }
    return current;
}

bool isDescendant(const Window& ancestor, HWND handle) {
    const Window* current = windows().get(handle);
    while (current != nullptr && current->parent != nullptr) {
        if (current->parent == ancestor.handle()) {
            return true;
        }
        current = windows().get(current->parent);
    }
    return false;
}

RECT closeBox(const Window& window) {
    if (!hasCaption(window.style) || (window.style & WS_SYSMENU) == 0) {
        return RECT{};
    }
    const int frame = nonClient(window.style, window.exStyle).left;
    const int right = width(window.rect) - frame - 2;
    const int top = frame + 2;
    return RECT{right - kCaptionButtonWidth, top, right, top + kCaptionButtonHeight};
}

RECT systemMenuBox(const Window& window) {
    if (!hasCaption(window.style) || (window.style & WS_SYSMENU) == 0) {
        return RECT{};
    }
    const int frame = nonClient(window.style, window.exStyle).left;
    return RECT{frame + 1, frame + 1, frame + 1 + kCaptionButtonWidth, frame + kCaption - 1};
}

LRESULT hitTest(const Window& window, POINT screen) {
    const POINT origin = windowOrigin(window);
    const POINT point{subClamped(screen.x, origin.x), subClamped(screen.y, origin.y)};
    const RECT whole{0, 0, width(window.rect), height(window.rect)};
    if (!contains(whole, point)) {
        return HTNOWHERE;
    }
    if (contains(clientArea(window), point)) {
        return HTCLIENT;
    }
    if (contains(closeBox(window), point)) {
        return HTCLOSE;
    }
    if (contains(systemMenuBox(window), point)) {
        return HTSYSMENU;
    }
    const Insets insets = nonClient(window.style, window.exStyle);
    if (hasCaption(window.style) && point.y >= insets.left && point.y < insets.top &&
        point.x >= insets.left && point.x < whole.right - insets.right) {
        return HTCAPTION;
    }
    return HTBORDER;
}

} // namespace platform::user
