// Looking at what windows show: a top-level window's pixels, and regions of it by control.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/screenshot.h"
#include "win/user.h"

namespace gditest {

// 0x00BBGGRR as the image holds it (0xFFRRGGBB).
std::uint32_t pixelOf(COLORREF colour);

class Shot {
  public:
    explicit Shot(HWND topLevel);
    bool empty() const { return pixels_.pixels.empty(); }
    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    std::uint32_t at(int x, int y) const;
    // A control's client area (or its window rectangle) in the image's coordinates.
    RECT clientOf(HWND control) const;
    RECT windowOf(HWND control) const;
    // How many pixels of the region pass the test.
    int count(const RECT& region, const std::function<bool(std::uint32_t)>& test) const;
    int countColour(const RECT& region, COLORREF colour) const;
    // Pixels darker than mid grey: text and marks.
    int ink(const RECT& region) const;

  private:
    HWND top_;
    RECT topRect_{};
    platform::WindowPixels pixels_;
};

int area(const RECT& rect);
RECT inset(const RECT& rect, int by);

} // namespace gditest
