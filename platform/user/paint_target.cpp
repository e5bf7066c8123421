/*
 * Computes where a window's drawing lands in its top-level window's image. The window's rectangle
 * is placed by adding each ancestor's client offset. The visible area is then narrowed by the
 * requested part, the top-level extent and every ancestor's client area, and that one rectangle is
 * split into non-overlapping pieces as covering siblings and, for a clipping window, its visible
 * children are cut out. The font comes from the nearest window up the tree that carries the font
 * property. Every walk runs under the window manager's lock taken in paintTarget.
 */
#include "user/paint_target.h"

#include <algorithm>

#include "user/geometry.h"
#include "user/window_table.h"

namespace platform::user {
namespace {

// Every piece of `pieces` with `cut` taken away, as non-overlapping rectangles.
std::vector<RECT> subtract(const std::vector<RECT>& pieces, const RECT& cut) {
    // Each piece is split around its overlap with cut into at most four bands: full-width strips
    // above and below the overlap, and side strips only as tall as the overlap, so the results
    // never overlap. Example: (0,0,10,10) minus (3,3,6,6) gives (0,0,10,3), (0,6,10,10), (0,3,3,6)
    // and (6,3,10,6).
    std::vector<RECT> out;
    for (const RECT& piece : pieces) {
        const RECT hit = intersection(piece, cut);
        if (empty(hit)) {
            out.push_back(piece);
            continue;
        }
        const RECT parts[] = {
            {piece.left, piece.top, piece.right, hit.top},
            {piece.left, hit.bottom, piece.right, piece.bottom},
            {piece.left, hit.top, hit.left, hit.bottom},
            {hit.right, hit.top, piece.right, hit.bottom},
        };
        for (const RECT& part : parts) {
            if (!empty(part)) {
                out.push_back(part);
            }
        }
    }
    return out;
}

// The window's top-left corner in its top-level window's coordinates.
POINT placeInTop(const Window& window) {
    // A top-level window is the origin of its own image, so its screen position is not added.
    if (window.parent == nullptr) {
        return POINT{0, 0};
    }
    const Window* parent = windows().get(window.parent);
    // A parent handle that no longer resolves ends the walk with the window's own rect origin.
    if (parent == nullptr) {
        return POINT{window.rect.left, window.rect.top};
    }
    // Each level adds the parent's client offset and the window's place in that client area.
    // Example: a child at (5,5) whose parent's client area starts at (2,20), with the parent at
    // (10,10) in the top, lies at (17,35).
    const POINT up = placeInTop(*parent);
    const RECT area = clientArea(*parent);
    return POINT{up.x + area.left + window.rect.left, up.y + area.top + window.rect.top};
}

RECT windowInTop(const Window& window) {
    const POINT at = placeInTop(window);
    return RECT{at.x, at.y, at.x + width(window.rect), at.y + height(window.rect)};
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Siblings lying wholly within a window (the controls on a tab control or in a group box) stay
// in front of it whatever their order; otherwise the sibling higher in the Z order wins.
void cutSiblings(const Window& window, std::vector<RECT>& clip) {
    const Window* parent = windows().get(window.parent);
    if (parent == nullptr) {
        return;
    }
    const RECT own = window.rect;
    // Siblings listed before the window are treated as above it, those after it as below.
    bool above = true;
    for (HWND sibling : parent->children) {
        if (sibling == window.handle()) {
            above = false;
            continue;
        }
        const Window* other = windows().get(sibling);
        if (other == nullptr || (other->style & WS_VISIBLE) == 0) {
            continue;
        }
        // A sibling wholly inside the window is always cut. A sibling above is cut unless the
        // window lies wholly inside that sibling.
        if (inside(other->rect, own) || (above && !inside(own, other->rect))) {
            clip = subtract(clip, windowInTop(*other));
        }
    }
}

} // namespace

std::optional<PaintTarget> paintTarget(HWND handle, TargetArea area, const RECT* part) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        return std::nullopt;
    }
    PaintTarget target;
    // Without a resolvable root there is no image to draw into, so nothing is returned.
    const Window* top = rootOf(*window);
    if (top == nullptr) {
        return std::nullopt;
    }
    target.top = top->handle();
    target.topSize = SIZE{width(top->rect), height(top->rect)};

    const RECT whole = windowInTop(*window);
    // The client area is moved by the window's origin in the top, so both rectangles share the
    // top-level coordinates.
    const RECT client = offset(clientArea(*window), whole.left, whole.top);
    const RECT base = area == TargetArea::Client ? client : whole;
    target.origin = POINT{base.left, base.top};
    target.bounds = RECT{0, 0, width(base), height(base)};

    RECT visible = base;
    if (part != nullptr) {
        visible = intersection(visible, offset(*part, base.left, base.top));
    }
    // Nothing outside the top-level window's own extent can be drawn, whatever the part asked for.
    visible = intersection(visible, RECT{0, 0, target.topSize.cx, target.topSize.cy});
    // Each ancestor's client area bounds what its descendants can show.
    for (const Window* up = windows().get(window->parent); up != nullptr;
         up = windows().get(up->parent)) {
        const RECT upWhole = windowInTop(*up);
        visible = intersection(visible, offset(clientArea(*up), upWhole.left, upWhole.top));
    }
    // When this fails, clip stays empty and the caller draws nothing, though origin, bounds and
    // font are still filled.
    if (!empty(visible) && reallyVisible(*window)) {
        target.clip.push_back(visible);
        // Siblings are cut at every level up to the top, so a sibling of an ancestor that covers
        // the window removes that part too.
        for (const Window* at = window; at != nullptr && at->parent != nullptr;
             at = windows().get(at->parent)) {
            cutSiblings(*at, target.clip);
        }
        // Children are cut only for client drawing; drawing the whole window keeps them.
        if (area == TargetArea::Client && (window->style & WS_CLIPCHILDREN) != 0) {
            for (HWND child : window->children) {
                const Window* other = windows().get(child);
                if (other != nullptr && (other->style & WS_VISIBLE) != 0) {
                    target.clip = subtract(target.clip, windowInTop(*other));
                }
            }
        }
    }
    // The first window up the tree with the font property wins.
    for (const Window* at = window; at != nullptr; at = windows().get(at->parent)) {
        if (auto it = at->properties.find(kFontProperty); it != at->properties.end()) {
            target.font = static_cast<HFONT>(it->second);
            break;
        }
    }
    return target;
}

} // namespace platform::user
