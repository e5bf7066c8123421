// The rectangle helpers. A rectangle is empty when it has no width or no height; points on its
// right and bottom edges lie outside it.
#include <algorithm>

#include "user/geometry.h"
#include "win/user.h"

extern "C" {

PLATFORM_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

PLATFORM_API BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

PLATFORM_API BOOL CopyRect(LPRECT to, const RECT* from) {
    if (to == nullptr || from == nullptr) {
        return FALSE;
    }
    *to = *from;
    return TRUE;
}

PLATFORM_API BOOL IsRectEmpty(const RECT* rect) {
    return rect == nullptr || platform::user::empty(*rect) ? TRUE : FALSE;
}

PLATFORM_API BOOL EqualRect(const RECT* a, const RECT* b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top &&
                   a->right == b->right && a->bottom == b->bottom
               ? TRUE
               : FALSE;
}

PLATFORM_API BOOL PtInRect(const RECT* rect, POINT point) {
    return rect != nullptr && platform::user::contains(*rect, point) ? TRUE : FALSE;
}

PLATFORM_API BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = platform::user::offset(*rect, dx, dy);
    return TRUE;
}

PLATFORM_API BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr) {
        return FALSE;
    }
    rect->left = platform::user::subClamped(rect->left, dx);
    rect->right = platform::user::addClamped(rect->right, dx);
    rect->top = platform::user::subClamped(rect->top, dy);
    rect->bottom = platform::user::addClamped(rect->bottom, dy);
    return TRUE;
}

PLATFORM_API BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    *out = platform::user::intersection(*a, *b);
    return platform::user::empty(*out) ? FALSE : TRUE;
}

PLATFORM_API BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    *out = platform::user::bounds(*a, *b);
    if (platform::user::empty(*out)) {
        *out = RECT{};
        return FALSE;
    }
    return TRUE;
}
}
