// The device contexts handed out by GetDC. Values fit in 32 bits and are not reused soon, so a
// context given back cannot be mistaken for a newer one.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "win/user.h"

namespace platform::gdi {

struct DeviceContext {
    HWND window = nullptr; // null: the whole screen
    // What BeginPaint handed out: the part of the client area to paint (empty otherwise).
    RECT paint{};
    // Text drawing's colours (SetBkColor, SetTextColor, SetBkMode).
    COLORREF background = 0x00FFFFFF;
    COLORREF text = 0x00000000;
    int backgroundMode = 2; // OPAQUE
};

class DeviceContexts {
  public:
    HDC take(HWND window, const RECT& paint = RECT{});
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

} // namespace platform::gdi
