// The classic look of the controls, drawn on the control's paint context with the dialog's
// font and the colours the parent answered (WM_CTLCOLOR*). Each function paints its whole
// area, background included, so that a repaint without erasing leaves nothing stale.
#include "user/controls/control_drawing.h"

#include <algorithm>

#include "gdi/brushes.h"
#include "gdi/canvas.h"
#include "gdi/drawing.h"

namespace platform::controls {
namespace {

using gdi::Canvas;
using gdi::sysColour;

constexpr int kMarkSize = 13; // check box square and radio circle
// Pixels between the mark and its label, on whichever side the label sits.
constexpr int kMarkGap = 3;
constexpr DWORD kStaticSimple = 0x0B;
constexpr DWORD kStaticNoWrap = 0x0C;

// A brush that the brush table knows gives its own colour. A null brush, or one that colourOf has
// no colour for, falls back to the given system colour index, so a parent that answers 0 to
// WM_CTLCOLOR* gets the classic face.
COLORREF brushColour(HBRUSH brush, int fallback) {
    if (brush != nullptr) {
        if (auto colour = gdi::brushes().colourOf(brush)) {
            return *colour;
        }
    }
    return sysColour(fallback);
}

// "&&" shows one ampersand; a single one marks the mnemonic and is not shown.
std::string withoutPrefix(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    // Example: "Save &&& Quit" gives "Save & Quit". The pair at 5 and 6 adds one '&' and skips the
    // second. The lone '&' at 7 is dropped, and so is a trailing lone '&'.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                shown += '&';
                ++i;
            }
            continue;
        }
        shown += text[i];
    }
    return shown;
}

// Moves every side in by the same amount; callers use it for the one-pixel steps between nested
// frames.
RECT inset(const RECT& rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// Disabled text is embossed: a highlight copy one pixel down and right under the grey.
RECT label(cairo_t* cr, const gdi::FontSpec& font, const std::string& text, const RECT& rect,
           COLORREF colour, bool enabled, unsigned flags) {
    // Returns the rectangle that drawText answers, which is the area the text took, so callers can
    // put a focus frame around it. For disabled text this is the grey copy's area.
    if (!enabled) {
        gdi::drawText(cr, font, text,
                      RECT{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1},
                      sysColour(COLOR_BTNHIGHLIGHT), flags);
        return gdi::drawText(cr, font, text, rect, sysColour(COLOR_GRAYTEXT), flags);
    }
    return gdi::drawText(cr, font, text, rect, colour, flags);
}

void drawPushButton(cairo_t* cr, const gdi::FontSpec& font, const RECT& client,
                    const ButtonLook& look, COLORREF textColour) {
    gdi::fill(cr, client, sysColour(COLOR_BTNFACE));
    RECT rect = client;
    const bool isDefault = (look.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    const bool pushed = (look.state & BST_PUSHED) != 0;
    // A default or pushed button gets a one-pixel outer frame, and everything inside moves in by
    // one. Example: for client 0,0,75,23 on a default button, the bevel is drawn at 1,1,74,22, the
    // text in 3,3,72,20 and the focus frame at 4,4,71,19.
    if (isDefault || pushed) {
        gdi::frame(cr, rect, sysColour(COLOR_WINDOWFRAME), sysColour(COLOR_WINDOWFRAME));
        rect = inset(rect, 1);
    }
    // A pushed button shows a flat shadow frame instead of the raised bevel.
    if (pushed) {
        gdi::frame(cr, rect, sysColour(COLOR_BTNSHADOW), sysColour(COLOR_BTNSHADOW));
    } else {
        gdi::raisedEdge(cr, rect);
    }
    RECT textRect = inset(rect, 2);
    // Moving the label one pixel down and right makes it look pressed in with the face.
    if (pushed) {
        textRect =
            RECT{textRect.left + 1, textRect.top + 1, textRect.right + 1, textRect.bottom + 1};
    }
    label(cr, font, withoutPrefix(look.text), textRect, textColour, look.enabled,
          gdi::kTextCenter | gdi::kTextVCenter);
    if ((look.state & BST_FOCUS) != 0) {
        gdi::focusFrame(cr, inset(rect, 3));
    }
}

void drawRadioMark(cairo_t* cr, double left, double top, bool checked, bool sunkenFace) {
    // Adding half of the 13-pixel cell (6.5) centres the circles in the cell.
    const double cx = left + kMarkSize / 2.0;
    const double cy = top + kMarkSize / 2.0;
    const double pi = 3.14159265358979;
    const auto halfRing = [&](double radius, COLORREF upper, COLORREF lower) {
        cairo_set_line_width(cr, 1);
        gdi::setColour(cr, upper);
        // Cairo angles grow clockwise on screen. So 0.75π to 1.75π is the upper-left half of the
        // ring, and -0.25π to 0.75π is the lower-right half.
        cairo_arc(cr, cx, cy, radius, 0.75 * pi, 1.75 * pi);
        cairo_stroke(cr);
        gdi::setColour(cr, lower);
        cairo_arc(cr, cx, cy, radius, -0.25 * pi, 0.75 * pi);
        cairo_stroke(cr);
    };
    // The disc of radius 5 is filled first, so that the rings drawn next lie over its edge.
    gdi::setColour(cr, sysColour(sunkenFace ? COLOR_BTNFACE : COLOR_WINDOW));
    cairo_arc(cr, cx, cy, 5, 0, 2 * pi);
    cairo_fill(cr);
    // The outer ring has a shadow above and a highlight below, and the inner ring a dark shadow
    // above and a light colour below; together they give the sunken look.
    halfRing(6, sysColour(COLOR_BTNSHADOW), sysColour(COLOR_BTNHIGHLIGHT));
    halfRing(5, sysColour(COLOR_3DDKSHADOW), sysColour(COLOR_3DLIGHT));
    if (checked) {
        gdi::setColour(cr, sysColour(COLOR_BTNTEXT));
        cairo_arc(cr, cx, cy, 2.2, 0, 2 * pi);
        cairo_fill(cr);
    }
}

void drawCheckMark(cairo_t* cr, int left, int top, UINT check, bool sunkenFace) {
    const RECT box{left, top, left + kMarkSize, top + kMarkSize};
    // The face is filled two pixels in, inside the edge that is drawn next.
    gdi::fill(cr, inset(box, 2), sysColour(sunkenFace ? COLOR_BTNFACE : COLOR_WINDOW));
    gdi::sunkenEdge(cr, box);
    if (check != BST_UNCHECKED) {
        // A value other than BST_CHECKED, here the indeterminate state, draws the same tick in
        // grey.
        gdi::setColour(cr, sysColour(check == BST_CHECKED ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        // The tick: down three pixels, then up four, three pixels thick.
        for (int i = 0; i < 7; ++i) {
            // Columns left+3 to left+9 start at rows top+5, 6, 7, then 6, 5, 4, 3. Each is three
            // rows tall, so the lowest pixel is row top+9, inside the face area that runs from 2
            // to 11.
            const int y = i < 3 ? top + 5 + i : top + 7 - (i - 2);
            cairo_rectangle(cr, left + 3 + i, y, 1, 3);
        }
        cairo_fill(cr);
    }
}

void drawMarkedButton(cairo_t* cr, const gdi::FontSpec& font, const RECT& client,
                      const ButtonLook& look, COLORREF background, COLORREF textColour) {
    gdi::fill(cr, client, background);
    const DWORD type = look.style & BS_TYPEMASK;
    // Only the two radio types get a circle. Every other type that reaches this function, such as
    // the three-state kinds, gets a square.
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    const bool leftText = (look.style & BS_LEFTTEXT) != 0;
    const int markLeft = leftText ? client.right - kMarkSize : client.left;
    // The mark is centred vertically. Example: a client 20 high puts the mark at top+3, because
    // (20-13)/2 is 3.
    const int markTop = client.top + (client.bottom - client.top - kMarkSize) / 2;
    // Pushed or disabled marks show the button face instead of the window colour.
    const bool sunkenFace = (look.state & BST_PUSHED) != 0 || !look.enabled;
    if (radio) {
        drawRadioMark(cr, markLeft, markTop, (look.state & BST_CHECKED) != 0, sunkenFace);
    } else {
        // Only the checked and indeterminate bits are passed, so the focus and pushed bits never
        // turn into a tick.
        drawCheckMark(cr, markLeft, markTop, look.state & (BST_CHECKED | BST_INDETERMINATE),
                      sunkenFace);
    }
    // The label takes the rest of the width beyond a 3-pixel gap. Example: for client 0..100, the
    // text runs from 16 to 100; with BS_LEFTTEXT the mark sits at 87 and the text ends at 84.
    const RECT textRect =
        leftText
            ? RECT{client.left, client.top, markLeft - kMarkGap, client.bottom}
            : RECT{client.left + kMarkSize + kMarkGap, client.top, client.right, client.bottom};
    const std::string text = withoutPrefix(look.text);
    const RECT used = label(cr, font, text, textRect, textColour, look.enabled,
                            gdi::kTextLeft | gdi::kTextVCenter);
    // The focus frame goes around the text actually drawn, one pixel out, kept inside the text
    // column and the client height. An empty label gets no frame.
    if ((look.state & BST_FOCUS) != 0 && !text.empty()) {
        const RECT around{used.left - 1, std::max(client.top, used.top - 1),
                          std::min(textRect.right, used.right + 1),
                          std::min(client.bottom, used.bottom + 1)};
        gdi::focusFrame(cr, around);
    }
}

void drawGroupBox(cairo_t* cr, const gdi::FontSpec& font, const RECT& client,
                  const ButtonLook& look, COLORREF background, COLORREF textColour) {
    gdi::fill(cr, client, background);
    const std::string text = withoutPrefix(look.text);
    const SIZE size = gdi::textSize(font, text);
    // The frame's top sits at half the text height, so the line passes through the middle of the
    // label.
    const RECT box{client.left, client.top + size.cy / 2, client.right, client.bottom};
    gdi::frame(cr, box, sysColour(COLOR_BTNSHADOW), sysColour(COLOR_BTNHIGHLIGHT));
    // Two frames with swapped colours, one pixel apart, give the etched line.
    gdi::frame(cr, inset(box, 1), sysColour(COLOR_BTNHIGHLIGHT), sysColour(COLOR_BTNSHADOW));
    if (!text.empty()) {
        // The gap starts 8 pixels in and is 2 pixels wider than the text. Filling it with the
        // background wipes out the frame line under the label, and drawing one pixel in leaves a
        // pixel of space on each side. Example: 40x13 text puts the box top at top+6 and the gap
        // at left+8..left+50.
        const RECT textRect{client.left + 8, client.top, client.left + 10 + size.cx,
                            client.top + size.cy};
        gdi::fill(cr, textRect, background);
        label(cr, font, text,
              RECT{textRect.left + 1, textRect.top, textRect.right, textRect.bottom}, textColour,
              look.enabled, gdi::kTextLeft);
    }
}

// A thumb of the both-ways style is a raised block; otherwise it points to its tick side.
void drawTrackbarThumb(cairo_t* cr, const RECT& rect, DWORD style, bool enabled) {
    const bool vertical = (style & TBS_VERT) != 0;
    const bool both = (style & TBS_BOTH) != 0;
    const COLORREF face = sysColour(COLOR_BTNFACE);
    // Only a horizontal thumb with one tick side gets a point; both-sided and vertical thumbs are
    // plain blocks.
    if (both || vertical) {
        gdi::fill(cr, rect, face);
        gdi::raisedEdge(cr, rect);
    } else {
        const bool up = (style & TBS_TOP) != 0;
        const int width = rect.right - rect.left;
        // Example: an 11-wide thumb that points down has a 5-row point under the body. Its rows
        // narrow from 10 face pixels between the edge pixels down to a single column.
        const int point = width / 2; // rows the point takes
        const int l = rect.left;
        const int r = rect.right - 1;
        // Body rows, then the point narrowing one pixel a side per row.
        const int bodyTop = up ? rect.top + point : rect.top;
        const int bodyBottom = up ? rect.bottom : rect.bottom - point;
        gdi::fill(cr, RECT{l, bodyTop, r + 1, bodyBottom}, face);
        for (int i = 0; i < point; ++i) {
            const int y = up ? bodyTop - 1 - i : bodyBottom + i;
            gdi::fill(cr, RECT{l + i + 1, y, r - i, y + 1}, face);
            gdi::fill(cr, RECT{l + i, y, l + i + 1, y + 1}, sysColour(COLOR_BTNHIGHLIGHT));
            gdi::fill(cr, RECT{r - i, y, r - i + 1, y + 1}, sysColour(COLOR_3DDKSHADOW));
            // The inner shadow pixel is only drawn where it would not land on the highlight column
            // of the same row, which happens on the last row of an even width.
            if (r - i - 1 > l + i) {
                gdi::fill(cr, RECT{r - i - 1, y, r - i, y + 1}, sysColour(COLOR_BTNSHADOW));
            }
        }
        const COLORREF light = sysColour(COLOR_BTNHIGHLIGHT);
        gdi::fill(cr, RECT{l, bodyTop, l + 1, bodyBottom}, light);
        gdi::fill(cr, RECT{r, bodyTop, r + 1, bodyBottom}, sysColour(COLOR_3DDKSHADOW));
        gdi::fill(cr, RECT{r - 1, bodyTop + 1, r, bodyBottom}, sysColour(COLOR_BTNSHADOW));
        // A thumb pointing up closes its body with a dark line at the bottom; one pointing down
        // closes it with a highlight line at the top.
        if (up) {
            gdi::fill(cr, RECT{l, bodyBottom - 1, r + 1, bodyBottom}, sysColour(COLOR_3DDKSHADOW));
        } else {
            gdi::fill(cr, RECT{l, bodyTop, r, bodyTop + 1}, light);
        }
    }
    if (!enabled) {
        // A disabled thumb shows the face dotted.
        gdi::setColour(cr, sysColour(COLOR_BTNHIGHLIGHT));
        for (int y = rect.top + 2; y < rect.bottom - 2; ++y) {
            // Starting the row offset at (y & 1) staggers alternate rows, which gives a
            // checkerboard two pixels inside the edges.
            for (int x = rect.left + 2 + (y & 1); x < rect.right - 2; x += 2) {
                cairo_rectangle(cr, x, y, 1, 1);
            }
        }
        cairo_fill(cr);
    }
}

} // namespace

void drawButton(HDC dc, const RECT& client, const ButtonLook& look) {
    Canvas canvas(dc);
    if (!canvas) {
        return;
    }
    cairo_t* cr = canvas.cr();
    // The font and text colour are those selected into the dc, so whatever the parent's
    // WM_CTLCOLOR* handler set on it is used.
    const gdi::FontSpec font = gdi::fontSpec(canvas.context()->font);
    const COLORREF textColour = canvas.context()->text;
    switch (look.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        // Push buttons ignore look.background and always paint the button face.
        drawPushButton(cr, font, client, look, textColour);
        break;
    case BS_GROUPBOX:
        drawGroupBox(cr, font, client, look, brushColour(look.background, COLOR_BTNFACE),
                     textColour);
        break;
    // Every type other than push buttons and group boxes is drawn as a check box or radio button.
    default:
        drawMarkedButton(cr, font, client, look, brushColour(look.background, COLOR_BTNFACE),
                         textColour);
        break;
    }
}

void drawEdit(HDC dc, const RECT& client, const EditLook& look) {
    Canvas canvas(dc);
    if (!canvas) {
        return;
    }
    cairo_t* cr = canvas.cr();
    const bool readOnly = (look.style & ES_READONLY) != 0;
    // When the parent gives no usable brush, a read-only or disabled edit gets the button face and
    // an editable one gets the window colour.
    gdi::fill(
        cr, client,
        brushColour(look.background, readOnly || !look.enabled ? COLOR_BTNFACE : COLOR_WINDOW));
    const gdi::FontSpec font = gdi::fontSpec(canvas.context()->font);
    // The lock stays held until the function returns, which covers the whole use of the layout.
    const auto textLock = gdi::lockText();
    gdi::LayoutPtr layout = gdi::layoutText(font, look.text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    // The width available for text, with a one-pixel margin on each side. Example: for client
    // 0..100 and text 40 wide, centring gives x = (98-40)/2+1 = 30, and right alignment gives
    // 99-40 = 59.
    const int room = client.right - client.left - 2;
    int x = client.left + 1;
    if ((look.style & ES_CENTER) != 0) {
        x = client.left + (room - width) / 2 + 1;
    } else if ((look.style & ES_RIGHT) != 0) {
        x = client.right - 1 - width;
    }
    const int y = client.top + 1;
    const auto pixelAt = [&](DWORD index) {
        PangoRectangle at{};
        // The offset is clamped to the text length before Pango turns it into a position; the
        // position comes in Pango units and is divided by PANGO_SCALE to get pixels.
        const int byte = static_cast<int>(std::min<std::size_t>(index, look.text.size()));
        pango_layout_index_to_pos(layout.get(), byte, &at);
        return x + at.x / PANGO_SCALE;
    };
    const DWORD from = std::min(look.selectionStart, look.selectionEnd);
    const DWORD to = std::max(look.selectionStart, look.selectionEnd);
    // The clip keeps text wider than the client, which may start left of it, from painting outside
    // the control. Restoring the state at the end also drops the selection clip added below.
    cairo_save(cr);
    cairo_rectangle(cr, client.left, client.top, client.right - client.left,
                    client.bottom - client.top);
    cairo_clip(cr);
    const COLORREF textColour = look.enabled ? canvas.context()->text : sysColour(COLOR_GRAYTEXT);
    gdi::setColour(cr, textColour);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
    // The text is drawn once in the normal colour. The highlight band is then filled over the
    // selected part, and the text is drawn again clipped to that band, so only the selected
    // characters change colour.
    if (look.focused && from < to) {
        // The selection shows in highlight colours over the text.
        const RECT band{pixelAt(from), y, pixelAt(to), y + height};
        gdi::fill(cr, band, sysColour(COLOR_HIGHLIGHT));
        cairo_rectangle(cr, band.left, band.top, band.right - band.left, band.bottom - band.top);
        cairo_clip(cr);
        gdi::setColour(cr, sysColour(COLOR_HIGHLIGHTTEXT));
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout.get());
    } else if (look.focused) {
        gdi::fill(cr,
                  RECT{pixelAt(look.selectionEnd), y, pixelAt(look.selectionEnd) + 1, y + height},
                  sysColour(COLOR_WINDOWTEXT));
    }
    cairo_restore(cr);
}

void drawStatic(HDC dc, const RECT& client, const StaticLook& look) {
    Canvas canvas(dc);
    if (!canvas) {
        return;
    }
    cairo_t* cr = canvas.cr();
    const DWORD type = look.style & SS_TYPEMASK;
    gdi::fill(cr, client, brushColour(look.background, COLOR_BTNFACE));
    RECT area = client;
    // A sunken style takes a one-pixel frame, and the content is drawn inside it.
    if ((look.style & SS_SUNKEN) != 0) {
        gdi::frame(cr, area, sysColour(COLOR_BTNSHADOW), sysColour(COLOR_BTNHIGHLIGHT));
        area = inset(area, 1);
    }
    if (type == SS_ICON) {
        // An icon is drawn at the system icon size, and no text is drawn.
        gdi::drawAnyIcon(cr, look.icon, area.left, area.top, GetSystemMetrics(SM_CXICON));
        return;
    }
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != kStaticNoWrap &&
        type != kStaticSimple) {
        return; // rectangles and frames: the fill is the picture
    }
    constexpr DWORD kNoPrefix = 0x80;
    // With the kNoPrefix bit set, ampersands are shown as they stand.
    const std::string text = (look.style & kNoPrefix) != 0 ? look.text : withoutPrefix(look.text);
    // The two extra types, kStaticSimple and kStaticNoWrap, fall through to left alignment.
    unsigned flags = type == SS_CENTER  ? gdi::kTextCenter
                     : type == SS_RIGHT ? gdi::kTextRight
                                        : gdi::kTextLeft;
    // Only the three plain alignment types wrap; the other two stay on one line.
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
        flags |= gdi::kTextWrap;
    }
    label(cr, gdi::fontSpec(canvas.context()->font), text, area, canvas.context()->text,
          look.enabled, flags);
}

void drawTrackbarPart(HDC dc, DWORD part, const RECT& rect, const TrackbarLook& look) {
    Canvas canvas(dc);
    if (!canvas) {
        return;
    }
    cairo_t* cr = canvas.cr();
    const bool vertical = (look.style & TBS_VERT) != 0;
    switch (part) {
    case TBCD_CHANNEL: {
        // The channel comes first: the whole control's face goes under it, so that a thumb
        // moved or a focus frame gone leaves nothing behind.
        gdi::fill(cr, canvas.context()->bounds, sysColour(COLOR_BTNFACE));
        gdi::sunkenEdge(cr, rect);
        gdi::fill(cr, inset(rect, 2), sysColour(COLOR_WINDOW));
        break;
    }
    case TBCD_TICS: {
        const int range = look.maximum - look.minimum;
        // Ticks are drawn only with TBS_AUTOTICKS. A range of zero or less draws nothing, which
        // also keeps the division below from dividing by zero.
        if ((look.style & TBS_AUTOTICKS) == 0 || range <= 0) {
            break;
        }
        gdi::setColour(cr, sysColour(COLOR_BTNTEXT));
        // One less than the length, so the maximum lands on the last pixel. Example: a channel 100
        // wide with range 0..10 puts 5 at 5*99/10 = 49 and 10 at 99.
        const int span = vertical ? rect.bottom - rect.top - 1 : rect.right - rect.left - 1;
        for (int value : look.tics) {
            const int along =
                static_cast<int>((static_cast<long long>(value) - look.minimum) * span / range);
            // The ends' marks are a pixel longer.
            const int length = (value == look.minimum || value == look.maximum) ? 4 : 3;
            if (vertical) {
                cairo_rectangle(cr, rect.left + 2, rect.top + along, length, 1);
            } else {
                cairo_rectangle(cr, rect.left + along, rect.top + 2, 1, length);
            }
        }
        cairo_fill(cr);
        break;
    }
    case TBCD_THUMB:
        drawTrackbarThumb(cr, rect, look.style, look.enabled);
        break;
    default:
        break;
    }
}

void drawFocusRectangle(HDC dc, const RECT& rect) {
    if (Canvas canvas(dc); canvas) {
        gdi::focusFrame(canvas.cr(), rect);
    }
}

void drawTabFrame(HDC dc, const RECT& client, const RECT& display) {
    Canvas canvas(dc);
    if (!canvas) {
        return;
    }
    cairo_t* cr = canvas.cr();
    gdi::fill(cr, client, sysColour(COLOR_BTNFACE));
    // The page's raised frame runs from the bottom of the tab row round the display area.
    const RECT page{client.left, display.top - 3, client.right, client.bottom};
    // The outer frame uses highlight and dark shadow, and the inner one uses face and shadow,
    // which gives a raised two-pixel edge.
    gdi::frame(cr, page, sysColour(COLOR_BTNHIGHLIGHT), sysColour(COLOR_3DDKSHADOW));
    gdi::frame(cr, inset(page, 1), sysColour(COLOR_BTNFACE), sysColour(COLOR_BTNSHADOW));
}

void drawTab(HDC dc, const TabLook& tab) {
    Canvas canvas(dc);
    if (!canvas) {
        return;
    }
    cairo_t* cr = canvas.cr();
    // The selected tab stands two pixels taller and wider and joins the page below it.
    const RECT rect =
        tab.selected
            ? RECT{tab.rect.left - 2, tab.rect.top, tab.rect.right + 2, tab.rect.bottom + 1}
            : RECT{tab.rect.left, tab.rect.top + 2, tab.rect.right, tab.rect.bottom};
    gdi::fill(cr, rect, sysColour(COLOR_BTNFACE));
    const COLORREF light = sysColour(COLOR_BTNHIGHLIGHT);
    gdi::setColour(cr, light);
    // The side lines stop two rows short of the top, and the single corner pixels cut the corners
    // off diagonally.
    cairo_rectangle(cr, rect.left, rect.top + 2, 1, rect.bottom - rect.top - 2); // left side
    cairo_rectangle(cr, rect.left + 1, rect.top + 1, 1, 1);                      // corner
    cairo_rectangle(cr, rect.left + 2, rect.top, rect.right - rect.left - 4, 1); // top
    cairo_fill(cr);
    gdi::setColour(cr, sysColour(COLOR_3DDKSHADOW));
    cairo_rectangle(cr, rect.right - 1, rect.top + 2, 1, rect.bottom - rect.top - 2);
    cairo_rectangle(cr, rect.right - 2, rect.top + 1, 1, 1);
    cairo_fill(cr);
    gdi::setColour(cr, sysColour(COLOR_BTNSHADOW));
    cairo_rectangle(cr, rect.right - 2, rect.top + 2, 1, rect.bottom - rect.top - 2);
    cairo_fill(cr);
    if (tab.selected) {
        // No page frame under the selected tab.
        gdi::fill(cr, RECT{rect.left + 1, tab.rect.bottom, rect.right - 2, tab.rect.bottom + 2},
                  sysColour(COLOR_BTNFACE));
    }
    const RECT textRect{rect.left + 2, rect.top + 1, rect.right - 2, rect.bottom - 1};
    const RECT used =
        gdi::drawText(cr, gdi::fontSpec(canvas.context()->font), withoutPrefix(tab.text), textRect,
                      canvas.context()->text, gdi::kTextCenter | gdi::kTextVCenter);
    if (tab.focused) {
        // The focus frame goes around the drawn text, two pixels wider and one pixel taller on
        // each side.
        gdi::focusFrame(cr, RECT{used.left - 2, used.top - 1, used.right + 2, used.bottom + 1});
    }
}

} // namespace platform::controls
