#include "gdi/canvas.h"

#include <algorithm>

#include "gdi/surfaces.h"

namespace platform::gdi {

Canvas::Canvas(HDC dc) : Canvas(deviceContexts().find(dc)) {}

Canvas::Canvas(std::shared_ptr<DeviceContext> context) : context_(std::move(context)) {
    if (!context_ || !context_->surface || context_->clip.empty()) {
        return;
    }
    surface_ = context_->surface;
    lock_ = std::unique_lock(surface_->mutex);
    if (!surface_->image) {
        return;
    }
    cr_ = cairo_create(surface_->image.get());
    for (const RECT& piece : context_->clip) {
        cairo_rectangle(cr_, piece.left, piece.top, piece.right - piece.left,
                        piece.bottom - piece.top);
    }
    cairo_clip(cr_);
    cairo_translate(cr_, context_->origin.x, context_->origin.y);
}

Canvas::~Canvas() {
    if (cr_ == nullptr) {
        return;
    }
    cairo_destroy(cr_);
    RECT& touched = context_->touched;
    for (const RECT& piece : context_->clip) {
        if (touched.right <= touched.left || touched.bottom <= touched.top) {
            touched = piece;
        } else {
            touched =
                RECT{std::min(touched.left, piece.left), std::min(touched.top, piece.top),
                     std::max(touched.right, piece.right), std::max(touched.bottom, piece.bottom)};
        }
    }
}

} // namespace platform::gdi
