#include "shell/reachable_position.h"

#include <algorithm>
#include <cstdint>

namespace {

// How much of the caption, across, is enough to take hold of it.
constexpr std::int64_t kGrip = 32;

} // namespace

POINT ReachablePosition(POINT stored, SIZE window, const RECT& screen, int captionHeight) {
    // 64-bit throughout: a stored coordinate may be anything up to the ends of the int range.
    const std::int64_t left = stored.x;
    const std::int64_t top = stored.y;
    const std::int64_t width = std::max<LONG>(window.cx, 0);
    const std::int64_t height = std::max<LONG>(window.cy, 0);
    const std::int64_t across = std::min<std::int64_t>(left + width, screen.right) -
                                std::max<std::int64_t>(left, screen.left);
    const bool reachable = top >= screen.top && top + captionHeight <= screen.bottom &&
                           across >= std::min(kGrip, width);
    if (reachable) {
        return stored;
    }
    // The top-left corner wins when the window is larger than the screen: the caption shows.
    const std::int64_t x =
        std::max<std::int64_t>(std::min<std::int64_t>(left, screen.right - width), screen.left);
    const std::int64_t y =
        std::max<std::int64_t>(std::min<std::int64_t>(top, screen.bottom - height), screen.top);
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}
