#include "gdi/non_client.h"

#include "display/backend.h"
#include "gdi/canvas.h"
#include "gdi/drawing.h"
#include "gdi/surfaces.h"
#include "user/geometry.h"
#include "user/window_table.h"

namespace platform::gdi {
namespace {

constexpr int kCaptionBar = user::kCaption - 1; // a line of the face colour lies below it
constexpr int kIconSize = 16;

void drawCloseBox(cairo_t* cr, const RECT& box) {
    fill(cr, box, sysColour(COLOR_BTNFACE));
    raisedEdge(cr, box);
    // The cross: two strokes two pixels thick, centred.
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    setColour(cr, sysColour(COLOR_BTNTEXT));
    for (int i = -3; i <= 3; ++i) {
        cairo_rectangle(cr, cx - 4 + (i + 3), cy + i - 1, 2, 1);
        cairo_rectangle(cr, cx - 4 + (i + 3), cy - i - 1, 2, 1);
    }
    cairo_fill(cr);
}

void drawCaption(cairo_t* cr, const FrameLook& look, const user::Insets& insets) {
    const RECT bar{insets.left, insets.left, look.size.cx - insets.right,
                   insets.left + kCaptionBar};
    fill(cr, bar, sysColour(look.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    fill(cr, RECT{bar.left, bar.bottom, bar.right, insets.top}, sysColour(COLOR_BTNFACE));
    int textLeft = bar.left + 3;
    if ((look.style & WS_SYSMENU) != 0 && look.smallIcon != nullptr) {
        if (drawAnyIcon(cr, look.smallIcon, bar.left + 2, bar.top + (kCaptionBar - kIconSize) / 2,
                        kIconSize)) {
            textLeft = bar.left + 2 + kIconSize + 3;
        }
    }
    const int textRight =
        look.closeBox.right > look.closeBox.left ? look.closeBox.left - 2 : bar.right;
    FontSpec font = fontSpec(nullptr);
    font.bold = true;
    drawText(cr, font, look.title, RECT{textLeft, bar.top, textRight, bar.bottom},
             sysColour(look.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT),
             kTextLeft | kTextVCenter);
    if (look.closeBox.right > look.closeBox.left) {
        drawCloseBox(cr, look.closeBox);
    }
}

} // namespace

void paintFrame(const FrameLook& look) {
    // An image only once there is something to show: a dialog is sized and retitled several
    // times before it shows, and each new image is memory shared with the X server.
    if (!look.visible) {
        return;
    }
    auto surface = surfaces().ensure(look.window, look.size.cx, look.size.cy);
    const user::Insets insets = user::nonClient(look.style, look.exStyle);
    if (insets.left == 0 && insets.top == 0) {
        return;
    }
    {
        std::lock_guard lock(surface->mutex);
        cairo_t* cr = cairo_create(surface->image.get());
        // Only the bands around the client area.
        cairo_rectangle(cr, 0, 0, look.size.cx, look.size.cy);
        cairo_rectangle(cr, look.client.right, look.client.top,
                        look.client.left - look.client.right, look.client.bottom - look.client.top);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        const RECT whole{0, 0, look.size.cx, look.size.cy};
        if (insets.left >= user::kFrame) {
            fill(cr, whole, sysColour(COLOR_BTNFACE));
            raisedEdge(cr, whole);
        } else {
            frame(cr, whole, sysColour(COLOR_WINDOWFRAME), sysColour(COLOR_WINDOWFRAME));
        }
        if (user::hasCaption(look.style)) {
            drawCaption(cr, look, insets);
        }
        cairo_destroy(cr);
    }
    display::backend().surfacePainted(look.window, RECT{0, 0, look.size.cx, look.size.cy});
}

void forgetFrame(HWND window) {
    surfaces().remove(window);
}

void drawChildEdges(HWND handle) {
    DWORD style = 0;
    DWORD exStyle = 0;
    SIZE size{};
    {
        auto guard = user::windows().lock();
        const user::Window* window = user::windows().get(handle);
        if (window == nullptr || window->parent == nullptr) {
            return;
        }
        style = window->style;
        exStyle = window->exStyle;
        size = SIZE{user::width(window->rect), user::height(window->rect)};
    }
    if (user::nonClient(style, exStyle).left == 0) {
        return;
    }
    HDC dc = deviceContexts().take(handle, RECT{}, false, ContextArea::Window);
    if (Canvas canvas(dc); canvas) {
        cairo_t* cr = canvas.cr();
        RECT rect{0, 0, size.cx, size.cy};
        if ((style & (WS_DLGFRAME | WS_THICKFRAME)) != 0) {
            fill(cr, rect, sysColour(COLOR_BTNFACE));
            raisedEdge(cr, rect);
            rect = RECT{rect.left + user::kFrame, rect.top + user::kFrame,
                        rect.right - user::kFrame, rect.bottom - user::kFrame};
        } else if ((style & WS_BORDER) != 0) {
            frame(cr, rect, sysColour(COLOR_WINDOWFRAME), sysColour(COLOR_WINDOWFRAME));
            rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        }
        if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
            sunkenEdge(cr, rect);
            rect = RECT{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
        }
        if ((exStyle & WS_EX_STATICEDGE) != 0) {
            frame(cr, rect, sysColour(COLOR_BTNSHADOW), sysColour(COLOR_BTNHIGHLIGHT));
        }
    }
    deviceContexts().give(handle, dc);
}

} // namespace platform::gdi
