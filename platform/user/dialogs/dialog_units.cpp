#include "user/dialogs/dialog_units.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "user/dialogs/font_metrics.h"

namespace platform::dialogs {

int mulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t magnitude = ((product < 0 ? -product : product) +
                                    std::abs(static_cast<std::int64_t>(denominator)) / 2) /
                                   std::abs(static_cast<std::int64_t>(denominator));
    const bool negative = (product < 0) != (denominator < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {

// A face name of nothing but question marks is a name lost to a code-page conversion: it names
// no font, so the dialog is laid out in the system font, like a dialog that names none.
bool namesNoFont(std::string_view face) {
    return face.find_first_not_of("? ") == std::string_view::npos;
}

} // namespace

BaseUnits baseUnitsOf(const char* face, int pointSize) {
    if (face == nullptr || namesNoFont(face)) {
        return kSystemBaseUnits;
    }
    const FontMetrics metrics = measureFont(face, pointSize);
    return BaseUnits{(metrics.letterWidthSum / 26 + 1) / 2, metrics.pixelHeight};
}

RECT toPixels(const RECT& dialogUnits, BaseUnits units) {
    return RECT{mulDiv(dialogUnits.left, units.x, 4), mulDiv(dialogUnits.top, units.y, 8),
                mulDiv(dialogUnits.right, units.x, 4), mulDiv(dialogUnits.bottom, units.y, 8)};
}

} // namespace platform::dialogs
