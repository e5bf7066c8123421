// Drawing on a device context: while a Canvas lives, the context's image is locked and a cairo
// context stands ready, its origin at the context's origin and cut to the context's clip.
// Everything drawn through it is recorded as touched for the display.
#pragma once

#include <memory>
#include <mutex>

#include <cairo.h>

#include "gdi/device_contexts.h"

namespace platform::gdi {

class Canvas {
  public:
    explicit Canvas(HDC dc);
    explicit Canvas(std::shared_ptr<DeviceContext> context);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // False when nothing can be drawn (an unknown context, or nothing of it visible).
    explicit operator bool() const { return cr_ != nullptr; }
    cairo_t* cr() const { return cr_; }
    // Null for an unknown context.
    DeviceContext* context() const { return context_.get(); }

  private:
    std::shared_ptr<DeviceContext> context_;
    std::shared_ptr<Surface> surface_;
    std::unique_lock<std::mutex> lock_;
    cairo_t* cr_ = nullptr;
};

} // namespace platform::gdi
