// How many device pixels a logical pixel takes on the display: an integer, so that lines and
// text stay on whole pixels. The program's coordinates stay logical; only the display backend
// and the drawing know the factor.
#pragma once

namespace platform::display {

inline constexpr int kLargestScale = 4;

// VISTREL_SCALE, else GDK_SCALE (each a whole number from 1 to kLargestScale; anything else is
// ignored), else 2 when the X resources set Xft.dpi to 144 or more, else 1. Any argument may be
// null.
int chooseScale(const char* vistrelScale, const char* gdkScale, const char* xResources);

} // namespace platform::display
