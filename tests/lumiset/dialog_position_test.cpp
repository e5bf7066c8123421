// The main window's remembered place: one pair of values per layout in the user's key, the
// defaults for a first run, places taken as stored while the caption can be reached there, and
// brought back onto the screen when not.
#include <limits>
#include <optional>

#include "dialog_fixture.h"

namespace dialogtest {
namespace {

constexpr const char* kProgramKey = "Software\\Orvo Corporation\\Vistrel";

void storePosition(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

class PositionTest : public DialogTest {
  protected:
    // Runs the compact dialog (no camera), moving it to `moveTo` before closing when given;
    // answers where it opened.
    POINT runCompact(std::optional<POINT> moveTo = std::nullopt) {
        const RECT place = runCompactRect(moveTo);
        return POINT{place.left, place.top};
    }
    RECT runCompactRect(std::optional<POINT> moveTo = std::nullopt) {
        CCameraDlg dialog;
        RECT opened{};
        whileModal([this] { answerBox(); });
        runDialog(dialog, [&] {
            opened = windowRect(dialog.m_hWnd);
            if (moveTo) {
                dialog.SetWindowPos(nullptr, moveTo->x, moveTo->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
            dialog.EndDialog(IDCANCEL);
        });
        return opened;
    }
};

TEST_F(PositionTest, FirstRunOpensAt203By67AndTheCompactPairIsSavedAtTheEnd) {
    recordLibraryPath();
    const POINT opened = runCompact(POINT{120, 80});
    EXPECT_EQ(opened.x, 203);
    EXPECT_EQ(opened.y, 67);
    EXPECT_EQ(storedPosition("WindowPositionNonOverlay_Left"), 120);
    EXPECT_EQ(storedPosition("WindowPositionNonOverlay_Top"), 80);
    EXPECT_EQ(storedPosition("WindowPositionWithOverlay_Left"), std::nullopt);
    EXPECT_EQ(storedPosition("WindowPositionWithOverlay_Top"), std::nullopt);

    // The next run opens where the last one closed.
    const POINT reopened = runCompact();
    EXPECT_EQ(reopened.x, 120);
    EXPECT_EQ(reopened.y, 80);
}

TEST_F(PositionTest, EachLayoutReadsItsOwnPairAndAMissingValueTakesItsDefault) {
    recordLibraryPath();
    const struct {
        const char* what;
        std::vector<std::pair<const char*, DWORD>> stored;
        POINT expected;
    } cases[] = {
        {"the full layout's pair is not the compact one's",
         {{"WindowPositionWithOverlay_Left", 400}, {"WindowPositionWithOverlay_Top", 300}},
         {203, 67}},
        {"only the top stored", {{"WindowPositionNonOverlay_Top", 150}}, {203, 150}},
        {"negative, as a signed number",
         {{"WindowPositionNonOverlay_Left", static_cast<DWORD>(-40)},
          {"WindowPositionNonOverlay_Top", 10}},
         {-40, 10}},
    };
    for (const auto& c : cases) {
        RegDeleteKeyA(HKEY_CURRENT_USER, kProgramKey);
        for (const auto& [name, value] : c.stored) {
            storePosition(name, value);
        }
        const POINT opened = runCompact();
        EXPECT_EQ(opened.x, c.expected.x) << c.what;
        EXPECT_EQ(opened.y, c.expected.y) << c.what;
        platform::input::reset();
    }
}

// A place where the caption cannot be reached brings the window wholly onto the 1280 x 1024
// screen, at the nearest place; the coordinates are read as signed numbers of any size.
TEST_F(PositionTest, APlaceThatHidesTheCaptionIsBroughtBackOntoTheScreen) {
    recordLibraryPath();
    constexpr LONG kFlush = std::numeric_limits<LONG>::min(); // against the far edge
    const struct {
        const char* what;
        DWORD left;
        DWORD top;
        POINT expected;
    } cases[] = {
        {"beyond the bottom right", 3000, 2000, {kFlush, kFlush}},
        {"far beyond", 5000, 5000, {kFlush, kFlush}},
        {"the largest number", 0x7FFFFFFF, 0x7FFFFFFF, {kFlush, kFlush}},
        {"the most negative number", 0x80000000, 0x80000000, {0, 0}},
        {"only the left too large", 0x7FFFFFFF, 100, {kFlush, 100}},
        {"caption above the screen", 300, static_cast<DWORD>(-5), {300, 0}},
        {"caption below the screen", 300, 1010, {300, kFlush}},
        {"wholly off to the left", static_cast<DWORD>(-5000), 100, {0, 100}},
    };
    for (const auto& c : cases) {
        RegDeleteKeyA(HKEY_CURRENT_USER, kProgramKey);
        storePosition("WindowPositionNonOverlay_Left", c.left);
        storePosition("WindowPositionNonOverlay_Top", c.top);
        const RECT opened = runCompactRect();
        const LONG width = opened.right - opened.left;
        const LONG height = opened.bottom - opened.top;
        EXPECT_EQ(opened.left, c.expected.x == kFlush ? 1280 - width : c.expected.x) << c.what;
        EXPECT_EQ(opened.top, c.expected.y == kFlush ? 1024 - height : c.expected.y) << c.what;
        EXPECT_GE(opened.left, 0) << c.what;
        EXPECT_LE(opened.right, 1280) << c.what;
        platform::input::reset();
    }
}

} // namespace
} // namespace dialogtest
