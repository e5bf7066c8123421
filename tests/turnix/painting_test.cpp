// What the status window shows: the caption band, the current line marked, the shifted list.
#include "platform/input.h"
#include "platform/screenshot.h"
#include "turnix_fixture.h"

namespace turnixtest {
namespace {

using TurnixPaintingTest = TurnixTest;

// 0xAARRGGBB as the window's pixels hold it.
std::uint32_t pixelColour(COLORREF colour) {
    // A COLORREF keeps red in its low byte; it is rebuilt with full alpha and red high, e.g.
    // RGB(1, 2, 3) becomes 0xFF010203.
    return 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// How many pixels of one line (from 0, below the caption; -1 the caption) have the colour.
int countIn(const platform::WindowPixels& image, HWND window, int line, COLORREF colour) {
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int dx = origin.x - frame.left;
    // The image covers the whole window frame, so client coordinates are shifted by the border and
    // title offsets.
    const int dy = origin.y - frame.top;
    int count = 0;
    for (int y = 22 + 20 * line; y < 22 + 20 * (line + 1); ++y) {
        // Skips a border of dx on both the left and the right.
        for (int x = 0; x < image.width - 2 * dx; ++x) {
            const auto at = static_cast<std::size_t>((y + dy) * image.width + x + dx);
            // Positions outside the image are not counted.
            count += at < image.pixels.size() && image.pixels[at] == pixelColour(colour);
        }
    }
    return count;
}

TEST_F(TurnixPaintingTest, TheCurrentLineIsMarkedAndFollowsTheProgram) {
    openAsProgram();
    ASSERT_EQ(defaultItem(connection, 4), 1u);
    pump();
    auto image = platform::windowPixels(status());
    ASSERT_GT(image.width, 0);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(countIn(image, status(), 4, highlight), 100);
    EXPECT_EQ(countIn(image, status(), 0, highlight), 0);
    EXPECT_GT(countIn(image, status(), -1, GetSysColor(COLOR_ACTIVECAPTION)), 1000);
    // When TURNIX_SHOTS names a folder, a PNG of the window is saved there for inspection.
    if (const char* dir = std::getenv("TURNIX_SHOTS")) {
        platform::saveWindowPng(status(), (std::string(dir) + "/list.png").c_str());
    }

    // Moving the current item back to 0 must move the highlight with it.
    ASSERT_EQ(defaultItem(connection, 0), 1u);
    pump();
    image = platform::windowPixels(status());
    EXPECT_EQ(countIn(image, status(), 4, highlight), 0);
    EXPECT_GT(countIn(image, status(), 0, highlight), 100);
}

TEST_F(TurnixPaintingTest, ShiftShowsTheButtonListUnderAGreyCaption) {
    openAsProgram();
    POINT caption = captionPoint();
    platform::input::mouseMove(caption.x, caption.y);
    platform::input::keyDown(VK_SHIFT);
    // The pointer moves again once Shift is down, so a mouse move arrives while Shift is held.
    platform::input::mouseMove(caption.x + 1, caption.y);
    pump();
    auto image = platform::windowPixels(status());
    ASSERT_GT(image.width, 0);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(countIn(image, status(), -1, GetSysColor(COLOR_BTNSHADOW)), 1000);
    // The caption turns grey: none of it is left in the active-caption colour.
    EXPECT_EQ(countIn(image, status(), -1, GetSysColor(COLOR_ACTIVECAPTION)), 0);
    // Four buttons: the fifth line and below are empty.
    EXPECT_GT(countIn(image, status(), 0, highlight), 100) << "the current button";
    EXPECT_EQ(countIn(image, status(), 5, highlight), 0);
    // The expected count supposes a one-pixel border on each side: 20 rows by the width less two
    // pixels.
    EXPECT_EQ(countIn(image, status(), 5, GetSysColor(COLOR_WINDOW)), 20 * (image.width - 2 * 1))
        << "nothing drawn below the last button";
    if (const char* dir = std::getenv("TURNIX_SHOTS")) {
        platform::saveWindowPng(status(), (std::string(dir) + "/buttons.png").c_str());
    }
    // Shift is released here; TearDown's input reset also covers an early return.
    platform::input::keyUp(VK_SHIFT);
}

TEST_F(TurnixPaintingTest, TheHintShowsItsThreeLines) {
    openAsProgram();
    HintData hint("\xE8\x89\xB2\xE3\x81\xAE\xE6\xBF\x83\xE3\x81\x95"); // the Japanese "Color"
    hint.confirm = "\xE6\xB1\xBA\xE5\xAE\x9A";
    // The descriptor kept the old string's pointer from the constructor, so it is taken again
    // after the text changes.
    hint.descriptor.confirm = hint.confirm.c_str();
    ASSERT_EQ(change(connection, kTurnixModeHint, &hint.descriptor), 1u);
    pump();
    auto image = platform::windowPixels(status());
    ASSERT_GT(image.width, 0);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    // Each of the three lines must carry some text pixels, and the fourth none.
    for (int line = 0; line < 3; ++line) {
        EXPECT_GT(countIn(image, status(), line, text), 5) << "line " << line;
    }
    EXPECT_EQ(countIn(image, status(), 3, text), 0);
    if (const char* dir = std::getenv("TURNIX_SHOTS")) {
        platform::saveWindowPng(status(), (std::string(dir) + "/hint.png").c_str());
    }
}

} // namespace
} // namespace turnixtest
