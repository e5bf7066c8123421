#include "gdi/surfaces.h"

#include <algorithm>
#include <cstring>

#include "display/backend.h"
#include "display/window_image.h"
#include "kernel/instance.h"
#include "win/user.h"

namespace platform::gdi {
namespace {

// What a window shows before anything paints it: the dialog face colour.
constexpr double kBlankGrey = 192.0 / 255.0;

const cairo_user_data_key_t kMemoryKey{};

// In memory the display sends from without a copy where it offers that, else cairo's own.
SurfacePtr deviceImage(int width, int height) {
    if (auto memory = display::backend().imageMemory(width, height)) {
        SurfacePtr image(
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(memory->pixels()),
                                                CAIRO_FORMAT_ARGB32, width, height, width * 4));
        if (cairo_surface_status(image.get()) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_set_user_data(image.get(), &kMemoryKey, memory.get(), [](void* held) {
                delete static_cast<display::ImageMemory*>(held);
            }) == CAIRO_STATUS_SUCCESS) {
            memory.release(); // the image owns it now
            return image;
        }
    }
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// An image in device pixels, drawn on in logical ones.
SurfacePtr newImage(int width, int height, int scale) {
    SurfacePtr image = deviceImage(std::max(width, 1) * scale, std::max(height, 1) * scale);
    cairo_surface_set_device_scale(image.get(), scale, scale);
    return image;
}

SurfacePtr blankImage(int width, int height, int scale) {
    SurfacePtr image = newImage(width, height, scale);
    cairo_t* cr = cairo_create(image.get());
    cairo_set_source_rgb(cr, kBlankGrey, kBlankGrey, kBlankGrey);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

} // namespace

std::shared_ptr<Surface> Surfaces::ensure(HWND top, int width, int height) {
    std::shared_ptr<Surface> surface;
    {
        std::lock_guard lock(mutex_);
        auto& slot = surfaces_[top];
        if (!slot) {
            slot = std::make_shared<Surface>();
        }
        surface = slot;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int scale = display::backend().scale();
    std::lock_guard lock(surface->mutex);
    if (surface->image && surface->width == width && surface->height == height &&
        surface->scale == scale) {
        return surface;
    }
    SurfacePtr image = blankImage(width, height, scale);
    if (surface->image) {
        cairo_t* cr = cairo_create(image.get());
        cairo_set_source_surface(cr, surface->image.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    surface->image = std::move(image);
    surface->width = width;
    surface->height = height;
    surface->scale = scale;
    return surface;
}

std::shared_ptr<Surface> Surfaces::find(HWND top) const {
    std::lock_guard lock(mutex_);
    auto it = surfaces_.find(top);
    return it == surfaces_.end() ? nullptr : it->second;
}

void Surfaces::remove(HWND top) {
    std::lock_guard lock(mutex_);
    surfaces_.erase(top);
}

Surfaces& surfaces() {
    return service<Surfaces>();
}

} // namespace platform::gdi

namespace platform::display {

std::optional<WindowImage> copyWindowImage(HWND topLevel) {
    auto surface = gdi::surfaces().find(topLevel);
    if (!surface) {
        return std::nullopt;
    }
    std::lock_guard lock(surface->mutex);
    if (!surface->image) {
        return std::nullopt;
    }
    cairo_surface_flush(surface->image.get());
    WindowImage copy;
    copy.width = cairo_image_surface_get_width(surface->image.get());
    copy.height = cairo_image_surface_get_height(surface->image.get());
    copy.pixels.resize(static_cast<std::size_t>(copy.width) * copy.height);
    const unsigned char* data = cairo_image_surface_get_data(surface->image.get());
    const int stride = cairo_image_surface_get_stride(surface->image.get());
    for (int y = 0; y < copy.height; ++y) {
        std::memcpy(copy.pixels.data() + static_cast<std::size_t>(y) * copy.width,
                    data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(copy.width) * sizeof(std::uint32_t));
    }
    return copy;
}

bool readWindowImage(HWND topLevel, void (*use)(void* context, const WindowImageView& view),
                     void* context) {
    auto surface = gdi::surfaces().find(topLevel);
    if (!surface) {
        return false;
    }
    std::lock_guard lock(surface->mutex);
    if (!surface->image) {
        return false;
    }
    cairo_surface_flush(surface->image.get());
    WindowImageView view;
    view.pixels =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface->image.get()));
    view.width = cairo_image_surface_get_width(surface->image.get());
    view.height = cairo_image_surface_get_height(surface->image.get());
    view.stride = cairo_image_surface_get_stride(surface->image.get());
    use(context, view);
    return true;
}

} // namespace platform::display
