#include "gdi/pixel_copy.h"

#include <algorithm>
#include <mutex>

#include <cairo.h>

#include "gdi/device_contexts.h"
#include "gdi/surfaces.h"

namespace platform::gdi {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// Sixteen pixels at a time with a fixed count, which the compiler turns into vector code.
void copyOpaque(const std::uint32_t* from, std::uint32_t* to, int count) {
    constexpr int kBlock = 16;
    int x = 0;
    for (; x + kBlock <= count; x += kBlock) {
        for (int i = 0; i < kBlock; ++i) {
            to[x + i] = from[x + i] | kOpaque;
        }
    }
    for (; x < count; ++x) {
        to[x] = from[x] | kOpaque;
    }
}

bool empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The image's pixels are the window's logical pixels only without a device scale.
bool oneToOne(cairo_surface_t* image) {
    double x = 0, y = 0;
    cairo_surface_get_device_scale(image, &x, &y);
    return x == 1.0 && y == 1.0;
}

} // namespace

bool copyPicture(HDC dc, const std::uint32_t* pixels, int width, int height) {
    const auto context = deviceContexts().find(dc);
    if (!context || pixels == nullptr) {
        return false;
    }
    if (!context->surface || context->clip.empty()) {
        return true;
    }
    const RECT& bounds = context->bounds;
    if (bounds.right > width || bounds.bottom > height) {
        return false;
    }
    Surface& surface = *context->surface;
    std::lock_guard lock(surface.mutex);
    if (!surface.image || !oneToOne(surface.image.get())) {
        return false;
    }
    cairo_surface_t* image = surface.image.get();
    cairo_surface_flush(image);
    auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const POINT origin = context->origin;
    // The context's area in the image's coordinates, and the image itself.
    const RECT area{origin.x + bounds.left, origin.y + bounds.top, origin.x + bounds.right,
                    origin.y + bounds.bottom};
    const RECT whole{0, 0, surface.width, surface.height};
    RECT& touched = context->touched;
    for (const RECT& piece : context->clip) {
        RECT r{};
        if (!IntersectRect(&r, &piece, &area) || !IntersectRect(&r, &r, &whole)) {
            continue;
        }
        const int columns = r.right - r.left;
        for (LONG y = r.top; y < r.bottom; ++y) {
            const std::uint32_t* from =
                pixels + static_cast<std::size_t>(y - origin.y) * width + (r.left - origin.x);
            auto* to =
                reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride) +
                r.left;
            copyOpaque(from, to, columns);
        }
        cairo_surface_mark_dirty_rectangle(image, r.left, r.top, columns, r.bottom - r.top);
        if (empty(touched)) {
            touched = r;
        } else {
            UnionRect(&touched, &touched, &r);
        }
    }
    return true;
}

} // namespace platform::gdi
