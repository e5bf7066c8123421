// What the controls look like, checked by sampling the regions that carry their meaning: the
// preview area's brush, the radio buttons' dots, the raised tab, Japanese glyphs, the caption.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pixel_support.h"
#include "support/fresh_root.h"
#include "win/commctrl.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace gditest {
namespace {

enum : WORD {
    kPreview = 1065,
    kFirstRadio = 1044,
    kSecondRadio = 1043,
    kThirdRadio = 1045,
    kTabs = 1022,
    kLabel = 1023,
    kStrange = 1024,
    kSlider = 1033,
};

constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;

const DialogItem kItems[] = {
    {WC_BUTTONA, "Auto", kFirstRadio, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, 120, 10, 40,
     10},
    {WC_BUTTONA, "Indoor", kSecondRadio, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 120, 22, 40, 10},
    {WC_BUTTONA, "Outdoor", kThirdRadio, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 120, 34, 40, 10},
    {TRACKBAR_CLASSA, "Slider1", kSlider, WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, 0, 120,
     50, 70, 12},
    {WC_STATICA, "Brightness", kLabel, WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 120, 66, 60, 8},
    {WC_BUTTONA, "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 120, 80, 34,
     12},
    {WC_TABCONTROLA, "Tab1", kTabs, WS_VISIBLE | WS_TABSTOP, 0, 114, 2, 84, 96},
    {WC_STATICA, "", kPreview, WS_VISIBLE | WS_GROUP | WS_BORDER | SS_SUNKEN, 0, 7, 7, 100, 80},
};

const DialogTemplate kEnglish{kDialogStyle,
                              0,
                              0,
                              0,
                              200,
                              100,
                              "Pixels",
                              "????",
                              9,
                              kItems,
                              static_cast<UINT>(std::size(kItems))};

const DialogItem kJapaneseItems[] = {
    {WC_STATICA, "明るさ", kLabel, WS_VISIBLE | SS_LEFT, 0, 10, 10, 110, 10},
    // Private-use characters no font has: what missing glyphs look like.
    {WC_STATICA, "\xEE\x80\x80\xEE\x80\x81\xEE\x80\x82", kStrange, WS_VISIBLE | SS_LEFT, 0, 10, 30,
     110, 10},
};

const DialogTemplate kJapanese{kDialogStyle,
                               0,
                               0,
                               0,
                               140,
                               50,
                               "画質",
                               "ＭＳ Ｐゴシック",
                               9,
                               kJapaneseItems,
                               static_cast<UINT>(std::size(kJapaneseItems))};

const DialogItem kTickItems[] = {
    {TRACKBAR_CLASSA, "Slider1", kSlider, WS_VISIBLE | TBS_AUTOTICKS, 0, 5, 5, 100, 24},
};

const DialogTemplate kTicks{kDialogStyle,
                            0,
                            0,
                            0,
                            110,
                            34,
                            "Ticks",
                            "????",
                            9,
                            kTickItems,
                            static_cast<UINT>(std::size(kTickItems))};

class PixelTest : public testsupport::PlatformTest {
  protected:
    void TearDown() override {
        if (dialog != nullptr && IsWindow(dialog)) {
            DestroyWindow(dialog);
        }
        if (brush != nullptr) {
            DeleteObject(brush);
        }
        pump();
    }

    HWND create(const DialogTemplate& dialogTemplate) {
        current = this;
        dialog = CreateDialogIndirectParamA(nullptr, &dialogTemplate, nullptr, &procedure, 0);
        pump();
        return dialog;
    }

    static void pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }

    void setPreviewColour(COLORREF colour) {
        if (brush != nullptr) {
            DeleteObject(brush);
        }
        previewColour = colour;
        brush = CreateSolidBrush(colour);
        InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, TRUE);
        pump();
    }

    HWND dialog = nullptr;
    HBRUSH brush = nullptr;
    COLORREF previewColour = 0;

  private:
    static inline PixelTest* current = nullptr;

    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            HWND tabs = GetDlgItem(window, kTabs);
            if (tabs != nullptr) {
                for (const char* text : {"Image", "Mode"}) {
                    TCITEMA item{};
                    item.mask = TCIF_TEXT;
                    item.pszText = const_cast<char*>(text);
                    SendMessageA(tabs, TCM_INSERTITEMA, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0),
                                 reinterpret_cast<LPARAM>(&item));
                }
            }
            return TRUE;
        }
        if (message == WM_CTLCOLORSTATIC && current != nullptr && current->brush != nullptr &&
            GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kPreview) {
            SetBkColor(reinterpret_cast<HDC>(wParam), current->previewColour);
            return reinterpret_cast<INT_PTR>(current->brush);
        }
        return FALSE;
    }
};

TEST_F(PixelTest, ThePreviewAreaIsFilledByItsBrushInsideItsSunkenEdge) {
    ASSERT_NE(create(kEnglish), nullptr);
    HWND preview = GetDlgItem(dialog, kPreview);
    for (COLORREF colour : {RGB(0, 0, 255), RGB(0, 0, 0)}) {
        setPreviewColour(colour);
        const Shot shot(dialog);
        ASSERT_FALSE(shot.empty());
        // The sunken edge is drawn inside the client area; within it, only the brush.
        const RECT interior = inset(shot.clientOf(preview), 1);
        EXPECT_EQ(shot.countColour(interior, colour), area(interior)) << std::hex << colour;
        // Around it: the half-sunken line, the border, and the dialog face outside.
        const RECT client = shot.clientOf(preview);
        const RECT whole = shot.windowOf(preview);
        const RECT topBorder{whole.left, whole.top, whole.right, whole.top + 1};
        EXPECT_EQ(shot.countColour(topBorder, GetSysColor(COLOR_WINDOWFRAME)), area(topBorder));
        const RECT sunkenLine{client.left, client.top, client.right - 1, client.top + 1};
        EXPECT_EQ(shot.countColour(sunkenLine, GetSysColor(COLOR_BTNSHADOW)), area(sunkenLine));
        EXPECT_EQ(shot.at(whole.left - 2, whole.top + 10), pixelOf(GetSysColor(COLOR_BTNFACE)));
    }
}

TEST_F(PixelTest, OnlyTheCheckedRadioButtonHasADot) {
    ASSERT_NE(create(kEnglish), nullptr);
    const WORD radios[] = {kFirstRadio, kSecondRadio, kThirdRadio};
    for (WORD checked : radios) {
        CheckRadioButton(dialog, kFirstRadio, kThirdRadio, checked);
        SendMessageA(GetDlgItem(dialog, checked), BM_SETCHECK, BST_CHECKED, 0);
        for (WORD other : radios) {
            if (other != checked) {
                SendMessageA(GetDlgItem(dialog, other), BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        pump();
        const Shot shot(dialog);
        for (WORD id : radios) {
            const RECT client = shot.clientOf(GetDlgItem(dialog, id));
            // The mark is a 13-pixel circle at the left, centred vertically; the dot its middle.
            const int cx = client.left + 6;
            const int cy = client.top + (client.bottom - client.top - 13) / 2 + 6;
            const RECT middle{cx - 1, cy - 1, cx + 2, cy + 2};
            if (id == checked) {
                EXPECT_EQ(shot.ink(middle), 9) << id << " is checked";
            } else {
                EXPECT_EQ(shot.countColour(middle, GetSysColor(COLOR_WINDOW)), 9) << id;
            }
            // Every button shows its ring and its text.
            EXPECT_GT(shot.ink(RECT{client.left, client.top, client.left + 13, client.bottom}), 6);
            EXPECT_GT(shot.ink(RECT{client.left + 16, client.top, client.right, client.bottom}),
                      10);
        }
    }
}

TEST_F(PixelTest, TheSelectedTabStandsRaisedAboveTheOther) {
    ASSERT_NE(create(kEnglish), nullptr);
    HWND tabs = GetDlgItem(dialog, kTabs);
    for (int selected : {0, 1}) {
        SendMessageA(tabs, TCM_SETCURSEL, static_cast<WPARAM>(selected), 0);
        InvalidateRect(tabs, nullptr, TRUE);
        pump();
        const Shot shot(dialog);
        const RECT client = shot.clientOf(tabs);
        for (int index : {0, 1}) {
            RECT tab{};
            ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(&tab)));
            const int x = client.left + (tab.left + tab.right) / 2;
            const int top = client.top + tab.top;
            const std::uint32_t highlight = pixelOf(GetSysColor(COLOR_BTNHIGHLIGHT));
            // The selected tab's top line is the row's top; the other's is two pixels lower.
            if (index == selected) {
                EXPECT_EQ(shot.at(x, top), highlight) << "tab " << index;
            } else {
                EXPECT_NE(shot.at(x, top), highlight) << "tab " << index;
                EXPECT_EQ(shot.at(x, top + 2), highlight) << "tab " << index;
            }
            // Each carries its text.
            EXPECT_GT(shot.ink(RECT{client.left + tab.left, top + 3, client.left + tab.right,
                                    client.top + tab.bottom}),
                      10);
        }
    }
}

TEST_F(PixelTest, TheCaptionShowsTheTitleOnTheActiveColourAndTheFrameIsRaised) {
    ASSERT_NE(create(kEnglish), nullptr);
    SetActiveWindow(dialog);
    pump();
    const Shot shot(dialog);
    RECT client{};
    GetClientRect(dialog, &client);
    ASSERT_EQ(shot.width(), client.right + 6);
    ASSERT_EQ(shot.height(), client.bottom + 25);
    const RECT caption{3, 3, shot.width() - 3, 21};
    const int active = shot.countColour(caption, GetSysColor(COLOR_ACTIVECAPTION));
    const int inactive = shot.countColour(caption, GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_GT(std::max(active, inactive), area(caption) / 2);
    // The title's letters are in the caption text colour, left of the close box.
    EXPECT_GT(shot.countColour(RECT{3, 3, 100, 21}, GetSysColor(COLOR_CAPTIONTEXT)) +
                  shot.countColour(RECT{3, 3, 100, 21}, GetSysColor(COLOR_INACTIVECAPTIONTEXT)),
              15);
    // The frame's outer line: light at the top left, dark at the bottom right.
    EXPECT_EQ(shot.at(10, 0), pixelOf(GetSysColor(COLOR_3DLIGHT)));
    EXPECT_EQ(shot.at(10, shot.height() - 1), pixelOf(GetSysColor(COLOR_3DDKSHADOW)));
}

TEST_F(PixelTest, ADefaultButtonHasAHeavierFrameAndTextInside) {
    ASSERT_NE(create(kEnglish), nullptr);
    const Shot shot(dialog);
    const RECT button = shot.clientOf(GetDlgItem(dialog, IDOK));
    const std::uint32_t black = pixelOf(GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(shot.at(button.left, button.top + 5), black);
    EXPECT_EQ(shot.at(button.left + 5, button.top), black);
    EXPECT_GT(shot.ink(inset(button, 3)), 10);
}

// Pango draws a character no font has as a box with its code in hex: a frame whose top and
// bottom lines run the box's width. Runs of six or more inked pixels on one row, three times
// in a row's width, mean boxes.
int boxedRows(const Shot& shot, const RECT& region) {
    int rows = 0;
    for (int y = region.top; y < region.bottom; ++y) {
        int runs = 0;
        int run = 0;
        for (int x = region.left; x <= region.right; ++x) {
            const bool inked = x < region.right && shot.ink(RECT{x, y, x + 1, y + 1}) == 1;
            if (inked) {
                ++run;
            } else {
                runs += run >= 6 ? 1 : 0;
                run = 0;
            }
        }
        rows += runs >= 3 ? 1 : 0;
    }
    return rows;
}

TEST_F(PixelTest, JapaneseTextIsDrawnWithGlyphsNotMissingGlyphBoxes) {
    ASSERT_NE(create(kJapanese), nullptr);
    const Shot shot(dialog);
    const RECT label = shot.clientOf(GetDlgItem(dialog, kLabel));
    const RECT strange = shot.clientOf(GetDlgItem(dialog, kStrange));
    EXPECT_GT(shot.ink(label), 30);
    EXPECT_EQ(boxedRows(shot, label), 0);
    // The check does see boxes where there are some.
    EXPECT_GE(boxedRows(shot, strange), 2);
}

TEST_F(PixelTest, AFocusedSliderShowsItsThumbAndFocusFrame) {
    ASSERT_NE(create(kEnglish), nullptr);
    HWND slider = GetDlgItem(dialog, kSlider);
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELONG(0, 10));
    SendMessageA(slider, TBM_SETPOS, TRUE, 0);
    SetFocus(slider);
    pump();
    const Shot before(dialog);
    const RECT client = before.clientOf(slider);
    // The focus frame's dotted line along the top row.
    const int dots = before.ink(RECT{client.left, client.top, client.right, client.top + 1});
    EXPECT_GE(dots, (client.right - client.left) / 2 - 1);
    // The thumb moves: the far end changes and the near end goes back to the channel.
    SendMessageA(slider, TBM_SETPOS, TRUE, 10);
    pump();
    const Shot after(dialog);
    const int mid = (client.top + client.bottom) / 2;
    const RECT nearEnd{client.left + 5, mid - 1, client.left + 15, mid + 1};
    const RECT farEnd{client.right - 15, mid - 1, client.right - 5, mid + 1};
    int changedNear = 0;
    int changedFar = 0;
    for (int x = nearEnd.left; x < nearEnd.right; ++x) {
        changedNear += before.at(x, mid) != after.at(x, mid) ? 1 : 0;
    }
    for (int x = farEnd.left; x < farEnd.right; ++x) {
        changedFar += before.at(x, mid) != after.at(x, mid) ? 1 : 0;
    }
    EXPECT_GT(changedNear, 0);
    EXPECT_GT(changedFar, 0);
}

TEST_F(PixelTest, AnAutoTicksSliderMarksBothEndsAndEveryStepOfItsFrequency) {
    ASSERT_NE(create(kTicks), nullptr);
    HWND slider = GetDlgItem(dialog, kSlider);
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELONG(0, 10));
    RECT channel{};
    SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    RECT thumb{};
    SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    struct Case {
        int frequency;
        int marks;
    };
    const Case cases[] = {{1, 11}, {2, 6}, {5, 3}, {15, 2}};
    for (const auto& c : cases) {
        SendMessageA(slider, TBM_SETTICFREQ, static_cast<WPARAM>(c.frequency), 0);
        pump();
        const Shot shot(dialog);
        const RECT client = shot.clientOf(slider);
        // A row through every mark, below the thumb: the marks are the runs of ink along it.
        const int y = client.top + thumb.bottom + 3;
        int marks = 0;
        bool inMark = false;
        for (int x = client.left + channel.left - 1; x <= client.left + channel.right; ++x) {
            const bool ink = shot.ink(RECT{x, y, x + 1, y + 1}) == 1;
            marks += ink && !inMark ? 1 : 0;
            inMark = ink;
        }
        EXPECT_EQ(marks, c.marks) << "every " << c.frequency;
    }
}

TEST_F(PixelTest, AWindowIsSavedAsAPngFile) {
    ASSERT_NE(create(kEnglish), nullptr);
    const std::string path = (root() / "shot.png").string();
    ASSERT_TRUE(platform::saveWindowPng(dialog, path.c_str()));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
    HWND child = GetDlgItem(dialog, kPreview);
    EXPECT_FALSE(platform::saveWindowPng(child, (root() / "child.png").string().c_str()));
    EXPECT_EQ(platform::saveVisibleWindows(root().string().c_str()), 1);
}

TEST_F(PixelTest, DrawingThroughAWindowContextStaysInsideItsClientArea) {
    ASSERT_NE(create(kEnglish), nullptr);
    HWND preview = GetDlgItem(dialog, kPreview);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HDC dc = GetDC(preview);
    const RECT huge{-50, -50, 2000, 2000};
    EXPECT_EQ(FillRect(dc, &huge, red), 1);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    EXPECT_TRUE(TextOutA(dc, 4, 4, "Text", 4));
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, "Text", 4, &extent));
    EXPECT_GT(extent.cx, 10);
    EXPECT_GT(extent.cy, 8);
    ReleaseDC(preview, dc);
    const Shot shot(dialog);
    const RECT client = shot.clientOf(preview);
    const RECT whole = shot.windowOf(preview);
    EXPECT_GT(shot.countColour(client, RGB(255, 0, 0)), area(client) * 9 / 10);
    EXPECT_GT(shot.ink(RECT{client.left + 4, client.top + 4, client.left + 4 + extent.cx,
                            client.top + 4 + extent.cy}),
              10);
    // Not on the border, not on the dialog around it.
    EXPECT_EQ(
        shot.countColour(RECT{whole.left, whole.top, whole.right, whole.top + 1}, RGB(255, 0, 0)),
        0);
    EXPECT_EQ(shot.countColour(RECT{0, 0, shot.width(), whole.top}, RGB(255, 0, 0)), 0);
    // The screen's context takes drawing without failing; it shows nowhere.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(FillRect(screen, &huge, red), 1);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(FillRect(nullptr, &huge, red), 0);
    DeleteObject(red);
}

TEST_F(PixelTest, ASignalSavesEveryShownWindowIntoTheScreenshotDirectory) {
    ASSERT_EQ(setenv("VISTREL_SCREENSHOT_DIR", root().c_str(), 1), 0);
    ASSERT_NE(create(kEnglish), nullptr); // showing a window arms the saver
    unsetenv("VISTREL_SCREENSHOT_DIR");
    const unsigned before = platform::screenshotRounds();
    ASSERT_EQ(raise(SIGUSR1), 0);
    platform::waitScreenshotRound(before);
    char name[64];
    std::snprintf(name, sizeof name, "Pixels-%lx.png",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(dialog)));
    EXPECT_TRUE(std::filesystem::exists(root() / name)) << name;
}

} // namespace
} // namespace gditest
