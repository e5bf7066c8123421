// The preview control's colours: what it starts with, what the reflected control-colour
// message answers, and how SetBackColor replaces the brush and repaints.
#include <gtest/gtest.h>

#include "afx/afx.h"
#include "preview/preview_graph.h"
#include "support/fresh_root.h"

namespace previewtest {
namespace {

constexpr COLORREF kBlue = 0x00FF0000;

class ColourTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override {
        WNDCLASSA hostClass{};
        hostClass.lpfnWndProc = DefWindowProcA;
        hostClass.lpszClassName = "PreviewColourHost";
        RegisterClassA(&hostClass);
        ASSERT_TRUE(
            host.SubclassWindow(CreateWindowExA(0, "PreviewColourHost", "", WS_VISIBLE, 0, 0, 400,
                                                300, nullptr, nullptr, nullptr, nullptr)));
        ASSERT_TRUE(preview.SubclassWindow(
            CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_SUNKEN, 7, 7,
                            326, 245, host.m_hWnd, nullptr, nullptr, nullptr)));
    }
    void TearDown() override {
        preview.DestroyWindow();
        host.DestroyWindow();
    }

    // The parent's control-colour question about the control, as the window system asks it
    // when the static control paints; answers the brush and leaves the colours in `dc`.
    HBRUSH askColours(HDC dc) {
        return reinterpret_cast<HBRUSH>(SendMessageA(host.m_hWnd, WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(preview.m_hWnd)));
    }

    bool waitsForRepaint() {
        RECT update{};
        return GetUpdateRect(preview.m_hWnd, &update, FALSE) != FALSE;
    }

    CWnd host;
    CPreviewGraph preview;
};

TEST_F(ColourTest, StartsWithTheButtonColoursAndNoGraph) {
    CPreviewGraph fresh;
    EXPECT_EQ(fresh.m_videoWidth, 320);
    EXPECT_EQ(fresh.m_videoHeight, 240);
    EXPECT_EQ(fresh.m_backColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(fresh.m_textColor, GetSysColor(COLOR_BTNTEXT));
    EXPECT_NE(fresh.m_backBrush, nullptr);
    EXPECT_EQ(fresh.m_running, 0);
    EXPECT_EQ(fresh.m_captureBuilder, nullptr);
    EXPECT_EQ(fresh.m_captureFilter, nullptr);
    EXPECT_EQ(fresh.m_graph, nullptr);
    EXPECT_EQ(fresh.m_streamConfig, nullptr);
    EXPECT_EQ(fresh.m_videoWindow, nullptr);
    EXPECT_EQ(fresh.m_mediaControl, nullptr);
    EXPECT_EQ(fresh.m_captureSink, nullptr);
}

TEST_F(ColourTest, ReflectedColourMessageAnswersTheBrushAndSetsTheColours) {
    HDC dc = GetDC(preview.m_hWnd);
    SetBkColor(dc, 0x00123456);
    SetTextColor(dc, 0x00654321);

    EXPECT_EQ(askColours(dc), preview.m_backBrush);
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_BTNTEXT));

    preview.SetBackColor(kBlue);
    EXPECT_EQ(askColours(dc), preview.m_backBrush);
    EXPECT_EQ(GetBkColor(dc), kBlue);
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_BTNTEXT)) << "the text colour stays";
    ReleaseDC(preview.m_hWnd, dc);
}

struct BackColourCase {
    COLORREF given;
    bool systemFace; // -1 stands for the button face
    COLORREF stored;
};

class SetBackColorTest : public ColourTest, public ::testing::WithParamInterface<BackColourCase> {};

TEST_P(SetBackColorTest, StoresTheColourReplacesTheBrushAndRepaints) {
    const auto& c = GetParam();
    preview.SetBackColor(0x00808080); // something else first
    ValidateRect(preview.m_hWnd, nullptr);
    ASSERT_FALSE(waitsForRepaint());

    preview.SetBackColor(c.given);

    EXPECT_EQ(preview.m_backColor, c.systemFace ? GetSysColor(COLOR_BTNFACE) : c.stored);
    EXPECT_NE(preview.m_backBrush, nullptr);
    EXPECT_TRUE(waitsForRepaint()) << "the control is invalidated at once";
    HDC dc = GetDC(preview.m_hWnd);
    EXPECT_EQ(askColours(dc), preview.m_backBrush);
    EXPECT_EQ(GetBkColor(dc), preview.m_backColor);
    ReleaseDC(preview.m_hWnd, dc);
}

INSTANTIATE_TEST_SUITE_P(Colours, SetBackColorTest,
                         ::testing::Values(BackColourCase{static_cast<COLORREF>(-1), true, 0},
                                           BackColourCase{kBlue, false, kBlue},
                                           BackColourCase{0, false, 0},
                                           BackColourCase{0x00C0FFEE, false, 0x00C0FFEE}));

} // namespace
} // namespace previewtest
