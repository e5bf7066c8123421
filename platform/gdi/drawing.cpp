#include "gdi/drawing.h"

#include <cstdlib>
#include <vector>

#include "platform/resources.h"

namespace platform::resources {
// The IDI_* number of a system icon, 0 for a program's (user/resources.cpp).
UINT systemIconId(HICON icon);
} // namespace platform::resources

namespace platform::gdi {
namespace {

void hline(cairo_t* cr, int x0, int x1, int y) {
    cairo_rectangle(cr, x0, y, x1 - x0, 1);
}

void vline(cairo_t* cr, int x, int y0, int y1) {
    cairo_rectangle(cr, x, y0, 1, y1 - y0);
}

} // namespace

COLORREF sysColour(int index) {
    return GetSysColor(index);
}

void setColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         ((colour >> 16) & 0xFF) / 255.0);
}

void fill(cairo_t* cr, const RECT& rect, COLORREF colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    setColour(cr, colour);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr);
}

void frame(cairo_t* cr, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    setColour(cr, topLeft);
    hline(cr, rect.left, rect.right - 1, rect.top);
    vline(cr, rect.left, rect.top, rect.bottom - 1);
    cairo_fill(cr);
    setColour(cr, bottomRight);
    hline(cr, rect.left, rect.right, rect.bottom - 1);
    vline(cr, rect.right - 1, rect.top, rect.bottom - 1);
    cairo_fill(cr);
}

void raisedEdge(cairo_t* cr, const RECT& rect) {
    frame(cr, rect, sysColour(COLOR_3DLIGHT), sysColour(COLOR_3DDKSHADOW));
    frame(cr, RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1},
          sysColour(COLOR_BTNHIGHLIGHT), sysColour(COLOR_BTNSHADOW));
}

void sunkenEdge(cairo_t* cr, const RECT& rect) {
    frame(cr, rect, sysColour(COLOR_BTNSHADOW), sysColour(COLOR_BTNHIGHLIGHT));
    frame(cr, RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1},
          sysColour(COLOR_3DDKSHADOW), sysColour(COLOR_3DLIGHT));
}

void focusFrame(cairo_t* cr, const RECT& rect) {
    setColour(cr, sysColour(COLOR_BTNTEXT));
    for (int x = rect.left; x < rect.right; x += 2) {
        cairo_rectangle(cr, x, rect.top, 1, 1);
        cairo_rectangle(cr, x, rect.bottom - 1, 1, 1);
    }
    for (int y = rect.top; y < rect.bottom; y += 2) {
        cairo_rectangle(cr, rect.left, y, 1, 1);
        cairo_rectangle(cr, rect.right - 1, y, 1, 1);
    }
    cairo_fill(cr);
}

SIZE textSize(const FontSpec& font, std::string_view text) {
    const auto lock = lockText();
    LayoutPtr layout = layoutText(font, text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return SIZE{width, height};
}

RECT drawText(cairo_t* cr, const FontSpec& font, std::string_view text, const RECT& rect,
              COLORREF colour, unsigned flags) {
    const auto lock = lockText();
    LayoutPtr layout = layoutText(font, text);
    const int boxWidth = rect.right - rect.left;
    if ((flags & kTextWrap) != 0 && boxWidth > 0) {
        pango_layout_set_width(layout.get(), boxWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    int x = rect.left;
    if ((flags & kTextCenter) != 0) {
        x = rect.left + (boxWidth - width) / 2;
    } else if ((flags & kTextRight) != 0) {
        x = rect.right - width;
    }
    int y = rect.top;
    if ((flags & kTextVCenter) != 0) {
        y = rect.top + (rect.bottom - rect.top - height) / 2;
    }
    if ((flags & kTextWrap) != 0) {
        // A wrapped layout aligns within its own width.
        pango_layout_set_alignment(layout.get(), (flags & kTextCenter) != 0  ? PANGO_ALIGN_CENTER
                                                 : (flags & kTextRight) != 0 ? PANGO_ALIGN_RIGHT
                                                                             : PANGO_ALIGN_LEFT);
        x = rect.left;
    }
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, boxWidth, rect.bottom - rect.top);
    cairo_clip(cr);
    setColour(cr, colour);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
    return RECT{x, y, x + width, y + height};
}

double deviceScale(cairo_t* cr) {
    double scale = 1.0;
    double ignored = 1.0;
    cairo_surface_get_device_scale(cairo_get_target(cr), &scale, &ignored);
    return scale;
}

bool drawIconImage(cairo_t* cr, HICON icon, int x, int y, int size) {
    const auto images = resources::iconImages(icon);
    // On a denser display the image nearest the size in device pixels: a 32-pixel icon for a
    // 16-pixel place at scale 2.
    const int wanted = static_cast<int>(size * deviceScale(cr) + 0.5);
    const resources::IconImage* best = nullptr;
    for (const auto& image : images) {
        if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
            continue;
        }
        if (best == nullptr || std::abs(image.width - wanted) < std::abs(best->width - wanted)) {
            best = &image;
        }
    }
    if (best == nullptr) {
        return false;
    }
    // Icons hold straight alpha; cairo wants it premultiplied.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, best->width);
    std::vector<unsigned char> data(static_cast<std::size_t>(stride) * best->height);
    for (int row = 0; row < best->height; ++row) {
        auto* out =
            reinterpret_cast<std::uint32_t*>(data.data() + static_cast<std::size_t>(row) * stride);
        for (int col = 0; col < best->width; ++col) {
            const std::uint32_t p = best->pixels[static_cast<std::size_t>(row) * best->width + col];
            const std::uint32_t a = p >> 24;
            const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[col] = (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
                       scale(p & 0xFF);
        }
    }
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        data.data(), CAIRO_FORMAT_ARGB32, best->width, best->height, stride);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (best->width != size || best->height != size) {
        cairo_scale(cr, static_cast<double>(size) / best->width,
                    static_cast<double>(size) / best->height);
    }
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, best->width, best->height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
    return true;
}

bool drawAnyIcon(cairo_t* cr, HICON icon, int x, int y, int size) {
    if (icon == nullptr) {
        return false;
    }
    if (drawIconImage(cr, icon, x, y, size)) {
        return true;
    }
    const UINT id = resources::systemIconId(icon);
    if (id == 0) {
        return false;
    }
    drawSystemIcon(cr, id, x, y, size);
    return true;
}

void drawSystemIcon(cairo_t* cr, UINT id, int x, int y, int size) {
    constexpr UINT kHand = 32513;
    constexpr UINT kQuestion = 32514;
    constexpr UINT kExclamation = 32515;
    constexpr UINT kAsterisk = 32516;
    const double half = size / 2.0;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    const char* mark = nullptr;
    if (id == kExclamation) {
        cairo_move_to(cr, half, 1);
        cairo_line_to(cr, size - 1, size - 2);
        cairo_line_to(cr, 1, size - 2);
        cairo_close_path(cr);
        setColour(cr, RGB(255, 255, 0));
        cairo_fill_preserve(cr);
        setColour(cr, RGB(0, 0, 0));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        mark = "!";
    } else if (id == kHand || id == kQuestion || id == kAsterisk) {
        cairo_arc(cr, half, half, half - 2, 0, 6.283185307);
        setColour(cr, id == kHand ? RGB(255, 0, 0) : RGB(0, 0, 255));
        cairo_fill_preserve(cr);
        setColour(cr, RGB(0, 0, 0));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        mark = id == kHand ? "X" : id == kQuestion ? "?" : "i";
    } else {
        fill(cr, RECT{2, 4, size - 2, size - 4}, RGB(255, 255, 255));
        frame(cr, RECT{2, 4, size - 2, size - 4}, RGB(0, 0, 0), RGB(0, 0, 0));
        fill(cr, RECT{3, 5, size - 3, 10}, RGB(0, 0, 128));
    }
    if (mark != nullptr) {
        FontSpec font = fontSpec(nullptr);
        font.pixelSize = size * 5 / 8;
        font.bold = true;
        drawText(cr, font, mark, RECT{0, id == kExclamation ? 4 : 0, size, size},
                 id == kExclamation ? RGB(0, 0, 0) : RGB(255, 255, 255),
                 kTextCenter | kTextVCenter);
    }
    cairo_restore(cr);
}

} // namespace platform::gdi
