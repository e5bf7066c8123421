// Dialog units and pixels: base units from a template font, and the mapping of places.
#pragma once

#include "win/user.h"

namespace platform::dialogs {

struct BaseUnits {
    int x;
    int y;
};

// The base units of the system font, used by templates that name no font.
inline constexpr BaseUnits kSystemBaseUnits{8, 16};

// number * numerator / denominator rounded to the nearest, halves away from zero; -1 for a
// zero denominator.
int mulDiv(int number, int numerator, int denominator);

// baseY is the font's pixel height; baseX is (width of the 52 letters / 26 + 1) / 2.
BaseUnits baseUnitsOf(const char* face, int pointSize);

// x = MulDiv(x, baseX, 4), y = MulDiv(y, baseY, 8).
RECT toPixels(const RECT& dialogUnits, BaseUnits units);

} // namespace platform::dialogs
