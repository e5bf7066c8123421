// The image of each top-level window (see display/window_image.h): created when the window is
// first shown or drawn on, resized with it, dropped with it. Drawing and copying lock one image
// at a time; no other lock is taken while an image is locked.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include <cairo.h>

#include "win/user.h"

namespace platform::gdi {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Surface {
    std::mutex mutex;
    SurfacePtr image; // opaque ARGB32, guarded by mutex; `scale` device pixels a logical one
    int width = 0;    // logical, as the window
    int height = 0;
    int scale = 1;
};

class Surfaces {
  public:
    // The window's image at that size: made, or resized keeping what still fits.
    std::shared_ptr<Surface> ensure(HWND top, int width, int height);
    std::shared_ptr<Surface> find(HWND top) const;
    void remove(HWND top);

  private:
    mutable std::mutex mutex_;
    std::map<HWND, std::shared_ptr<Surface>> surfaces_;
};

Surfaces& surfaces();

} // namespace platform::gdi
