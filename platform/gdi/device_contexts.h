// The device contexts handed out by GetDC and BeginPaint. Values fit in 32 bits and are not
// reused soon, so a context given back cannot be mistaken for a newer one. A window's context
// knows, from the moment it is taken, where its drawing lands in the top-level window's image.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "win/user.h"

namespace platform::gdi {

struct Surface;

enum class ContextArea { Client, Window };

struct DeviceContext {
    HWND window = nullptr; // null: the whole screen
    // What BeginPaint handed out: the part of the client area to paint (empty otherwise).
    RECT paint{};
    // Text drawing's colours (SetBkColor, SetTextColor, SetBkMode).
    COLORREF background = 0x00FFFFFF;
    COLORREF text = 0x00000000;
    int backgroundMode = 2; // OPAQUE

    // Where drawing lands: the top-level window's image, the origin of the context's
    // coordinates in it, and what may be drawn on (its coordinates). No surface: drawing on the
    // context changes no pixels (the screen, a window that is not shown).
    HWND top = nullptr;
    std::shared_ptr<Surface> surface;
    POINT origin{};
    std::vector<RECT> clip;
    HFONT font = nullptr;
    // The whole area in the context's coordinates: (0, 0, width, height).
    RECT bounds{};
    // What drawing may have changed, in the image's coordinates; told to the display when the
    // context is given back.
    RECT touched{};
};

class DeviceContexts {
  public:
    // With `paintOnly` drawing is cut to `paint` (BeginPaint), else it covers the area.
    HDC take(HWND window, const RECT& paint = RECT{}, bool paintOnly = false,
             ContextArea area = ContextArea::Client);
    // False when the context is unknown or belongs to another window.
    bool give(HWND window, HDC dc);
    std::shared_ptr<DeviceContext> find(HDC dc) const;
    std::size_t taken() const;

  private:
    // The one place where context values are chosen.
    HDC allocateHandle();

    mutable std::mutex mutex_;
    std::map<std::uintptr_t, std::shared_ptr<DeviceContext>> contexts_;
    std::uintptr_t next_ = 0;
};

DeviceContexts& deviceContexts();

// Tells the display what the context changed and forgets it (for a context kept in use).
void flushTouched(DeviceContext& context);

} // namespace platform::gdi
