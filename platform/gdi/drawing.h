// The drawing primitives the platform paints with: solid rectangles, the classic 3-D edges,
// the dotted focus frame, text in a font and icons. Coordinates are the cairo context's
// (a Canvas puts them at the device context's origin).
#pragma once

#include <string_view>

#include <cairo.h>

#include "gdi/fonts.h"
#include "win/user.h"

namespace platform::gdi {

void setColour(cairo_t* cr, COLORREF colour);
void fill(cairo_t* cr, const RECT& rect, COLORREF colour);
// A one-pixel frame: top and left in one colour, bottom and right in the other.
void frame(cairo_t* cr, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// Two-pixel edges as buttons and wells have them.
void raisedEdge(cairo_t* cr, const RECT& rect);
void sunkenEdge(cairo_t* cr, const RECT& rect);
// A frame of every other pixel.
void focusFrame(cairo_t* cr, const RECT& rect);

enum TextFlags : unsigned {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextVCenter = 4,
    kTextWrap = 8,
};
// Text in `rect`, cut to it. Answers the rectangle the text took.
RECT drawText(cairo_t* cr, const FontSpec& font, std::string_view text, const RECT& rect,
              COLORREF colour, unsigned flags);
SIZE textSize(const FontSpec& font, std::string_view text);

// The icon's image closest to `size` pixels, scaled to it, its alpha blended.
bool drawIconImage(cairo_t* cr, HICON icon, int x, int y, int size);

// Device pixels per logical pixel of the surface `cr` draws on: 1 on an ordinary display.
double deviceScale(cairo_t* cr);

// The picture of a system icon (IDI_* number), which has no pixels of its own.
void drawSystemIcon(cairo_t* cr, UINT id, int x, int y, int size);
// A program's icon from its images, a system icon as its picture; false for no icon.
bool drawAnyIcon(cairo_t* cr, HICON icon, int x, int y, int size);

COLORREF sysColour(int index);

} // namespace platform::gdi
