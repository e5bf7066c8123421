#include "pixel_support.h"

namespace gditest {

std::uint32_t pixelOf(COLORREF colour) {
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

Shot::Shot(HWND topLevel) : top_(topLevel), pixels_(platform::windowPixels(topLevel)) {
    GetWindowRect(topLevel, &topRect_);
}

std::uint32_t Shot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) {
        return 0;
    }
    return pixels_.pixels[static_cast<std::size_t>(y) * pixels_.width + x];
}

RECT Shot::clientOf(HWND control) const {
    RECT client{};
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    const int x = origin.x - topRect_.left;
    const int y = origin.y - topRect_.top;
    return RECT{x, y, x + client.right, y + client.bottom};
}

RECT Shot::windowOf(HWND control) const {
    RECT rect{};
    GetWindowRect(control, &rect);
    return RECT{rect.left - topRect_.left, rect.top - topRect_.top, rect.right - topRect_.left,
                rect.bottom - topRect_.top};
}

int Shot::count(const RECT& region, const std::function<bool(std::uint32_t)>& test) const {
    int n = 0;
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            n += test(at(x, y)) ? 1 : 0;
        }
    }
    return n;
}

int Shot::countColour(const RECT& region, COLORREF colour) const {
    const std::uint32_t wanted = pixelOf(colour);
    return count(region, [wanted](std::uint32_t p) { return p == wanted; });
}

int Shot::ink(const RECT& region) const {
    return count(region, [](std::uint32_t p) {
        const int r = (p >> 16) & 0xFF;
        const int g = (p >> 8) & 0xFF;
        const int b = p & 0xFF;
        return r + g + b < 3 * 100;
    });
}

int area(const RECT& rect) {
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

RECT inset(const RECT& rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

} // namespace gditest
