// Dialog units: base units from the template font and the mapping to pixels.
#include <gtest/gtest.h>

#include "user/dialogs/dialog_units.h"
#include "user/dialogs/font_metrics.h"

namespace {

using namespace platform::dialogs;

TEST(DialogUnits, MulDivRoundsToNearestWithHalvesAwayFromZero) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {9, 96, 72, 12}, {8, 96, 72, 11}, {7, 6, 4, 11},     {5, 6, 4, 8}, // 7.5 -> 8
        {-5, 6, 4, -8},  {10, 13, 8, 16}, {150, 12, 8, 225}, {3, 1, 0, -1},
        {1, 1, -2, -1}, // -0.5 -> -1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

TEST(DialogUnits, BaseUnitsFollowTheFormulaOnTheFontMetrics) {
    for (const auto& [face, points] : std::vector<std::pair<const char*, int>>{
             {"MS Shell Dlg", 8}, {"Foo Sans", 9}, {"ＭＳ Ｐゴシック", 9}, {"MS Gothic", 12}}) {
        const FontMetrics metrics = measureFont(face, points);
        const BaseUnits units = baseUnitsOf(face, points);
        EXPECT_EQ(units.y, metrics.pixelHeight) << face;
        EXPECT_EQ(units.x, (metrics.letterWidthSum / 26 + 1) / 2) << face;
    }
}

TEST(DialogUnits, StandInFontsGiveTheDocumentedBaseUnits) {
    const BaseUnits sans8 = baseUnitsOf("MS Shell Dlg", 8);
    EXPECT_EQ(sans8.x, 6);
    EXPECT_EQ(sans8.y, 13);
    const BaseUnits gothic9 = baseUnitsOf("ＭＳ Ｐゴシック", 9);
    EXPECT_EQ(gothic9.x, 8);
    EXPECT_EQ(gothic9.y, 13);
    // A face the platform does not know is the default face.
    const BaseUnits unknown = baseUnitsOf("Foo Sans", 9);
    const BaseUnits sans9 = baseUnitsOf("MS Sans Serif", 9);
    EXPECT_EQ(unknown.x, sans9.x);
    EXPECT_EQ(unknown.y, sans9.y);
    // No face at all, or a name lost to question marks: the system font.
    for (const char* face : {static_cast<const char*>(nullptr), "????????", "?? ??"}) {
        EXPECT_EQ(baseUnitsOf(face, 9).x, 8) << (face ? face : "none");
        EXPECT_EQ(baseUnitsOf(face, 9).y, 16) << (face ? face : "none");
    }
}

TEST(DialogUnits, PlacesMapEdgeByEdge) {
    const RECT pixels = toPixels(RECT{7, 7, 7 + 186, 7 + 163}, BaseUnits{7, 12});
    EXPECT_EQ(pixels.left, 12);   // 12.25
    EXPECT_EQ(pixels.top, 11);    // 10.5 -> 11
    EXPECT_EQ(pixels.right, 338); // 337.75
    EXPECT_EQ(pixels.bottom, 255);
}

TEST(DialogUnits, TextWidthCountsWideCharactersAsAFullEm) {
    const TextExtent latin = measureText("MS Shell Dlg", 8, "OK");
    const TextExtent wide = measureText("MS Shell Dlg", 8, "標準");
    const TextExtent halfwidth = measureText("MS Shell Dlg", 8, "ｷｬ");
    EXPECT_EQ(wide.cx, 2 * 11);
    EXPECT_EQ(halfwidth.cx, latin.cx);
    EXPECT_GT(latin.cx, 0);
    EXPECT_EQ(latin.cy, 13);
    EXPECT_EQ(measureText("MS Shell Dlg", 8, "").cx, 0);
}

} // namespace
