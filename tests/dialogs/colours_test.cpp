// The colours a control's parent hands out when asked: brushes and the context's text colours.
#include "dialog_fixture.h"
#include "win/gdi.h"

namespace dialogtest {
namespace {

using ColourTest = DialogTest;

TEST_F(ColourTest, SolidBrushesLiveUntilDeletedAndSystemBrushesStay) {
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    ASSERT_NE(blue, nullptr);
    EXPECT_NE(blue, black);
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_FALSE(DeleteObject(blue));
    EXPECT_TRUE(DeleteObject(black));

    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    EXPECT_TRUE(DeleteObject(face));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
}

TEST_F(ColourTest, AContextKeepsItsTextColoursAndMode) {
    createDialog();
    HDC dc = GetDC(dialog);
    EXPECT_EQ(SetBkColor(dc, RGB(0, 0, 255)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 255));
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    ReleaseDC(dialog, dc);
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(GetTextColor(nullptr), CLR_INVALID);
}

} // namespace
} // namespace dialogtest
