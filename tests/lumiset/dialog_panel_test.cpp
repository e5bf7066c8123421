// The panel without a camera: settings loaded from missing values, the compact layout's
// arithmetic, and what page 0 shows after initialisation.
#include <algorithm>

#include "dialog_fixture.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace dialogtest {
namespace {

// The dialog from the same template, untouched by the program, for comparing places.
class TemplateWindow {
  public:
    // Created modelessly from the same template with a procedure that handles nothing, so its
    // controls stay where the template puts them.
    explicit TemplateWindow(const DialogTemplate& dialog) {
        window_ = CreateDialogIndirectParamA(
            nullptr, &dialog, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; },
            0);
    }
    // Non-copyable so the window is destroyed once; each loop iteration below builds and destroys
    // its own.
    ~TemplateWindow() { DestroyWindow(window_); }
    TemplateWindow(const TemplateWindow&) = delete;
    TemplateWindow& operator=(const TemplateWindow&) = delete;
    HWND get() const { return window_; }

  private:
    HWND window_;
};

// A control's place in its dialog's client area.
RECT clientPlace(HWND dialog, int id) {
    RECT place{};
    GetWindowRect(GetDlgItem(dialog, id), &place);
    // Only the top-left corner is converted to client coordinates; width and height carry over
    // unchanged from the screen rectangle.
    POINT corner{place.left, place.top};
    ScreenToClient(dialog, &corner);
    return RECT{corner.x, corner.y, corner.x + (place.right - place.left),
                corner.y + (place.bottom - place.top)};
}

using PanelTest = DialogTest;

// recordLibraryPath writes no parameters key, so every driver value read falls back to its
// default.
TEST_F(PanelTest, MissingDriverValuesLoadAs255AndModesAs3AndSlidersShowTheirLimit) {
    // The library is there but no camera is installed: no parameters key at all.
    recordLibraryPath();
    CCameraDlg dialog;
    CameraSettings opened;
    CameraSettings afterPaint;
    std::vector<std::string> shownBoxes;
    std::vector<UINT> checks;
    whileModal([&] { answerBox(); });
    runDialog(dialog, [&] {
        opened = dialog.openSettings();
        // The queued paints run here, and they copy the sliders' positions back into the current
        // settings.
        pump();
        afterPaint = dialog.currentSettings();
        for (int id : {IDC_BOX_BRIGHTNESS, IDC_BOX_CONTRAST, IDC_BOX_HUE, IDC_BOX_COLOR,
                       IDC_BOX_SHARPNESS}) {
            shownBoxes.push_back(itemText(dialog, id));
        }
        for (int id : {IDC_WB_HOLD, IDC_PM_INTERPOLATED, IDC_EXP_HOLD, IDC_WB_AUTO, IDC_PM_FIELD,
                       IDC_EXP_AUTO}) {
            checks.push_back(IsDlgButtonChecked(dialog.m_hWnd, id));
        }
        dialog.EndDialog(IDCANCEL);
    });
    // Five values absent read as 255, three absent modes as 3.
    EXPECT_EQ(opened, (CameraSettings{255, 255, 255, 255, 255, 3, 3, 3}));
    // Each slider stands at 63; its first paint shows and records 63, the modes stay.
    EXPECT_EQ(afterPaint, (CameraSettings{63, 63, 63, 63, 63, 3, 3, 3}));
    EXPECT_EQ(shownBoxes, (std::vector<std::string>(5, "63")));
    EXPECT_EQ(checks, (std::vector<UINT>{BST_CHECKED, BST_CHECKED, BST_CHECKED, BST_UNCHECKED,
                                         BST_UNCHECKED, BST_UNCHECKED}));
    // Only the open error: the library itself was found.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Tessvid.dll Open Error");
}

TEST_F(PanelTest, CompactLayoutIs330NarrowerWithThePanel333FurtherLeft) {
    recordLibraryPath();
    // The fixed numbers were made for the Japanese layout, in which the panel then fills the
    // narrowed window; the English one gets the same arithmetic.
    const struct {
        const char* locale;
        const DialogTemplate& layout;
        bool panelInside;
    } cases[] = {
        {"en_GB.UTF-8", MainDialogTemplateEnglish(), false},
        {"ja_JP.UTF-8", MainDialogTemplateJapanese(), true},
    };
    // Controls expected to shift left by 333 with the panel; those in unmoved must keep their
    // place.
    const int panel[] = {
        IDC_HELP_BUTTON,      IDCANCEL,          IDC_DEFAULT,          IDOK,
        IDC_SLIDER_SHARPNESS, IDC_BOX_SHARPNESS, IDC_LABEL_BRIGHTNESS, IDC_TAB,
        IDC_PM_FIELD,         IDC_WB_AUTO,       IDC_EXP_HOLD,         IDC_LABEL_WHITE_BALANCE};
    const int unmoved[] = {IDC_EXP_MANUAL, IDC_SLIDER_SHUTTER, IDC_LABEL_AGC, IDC_BOX_AGC};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The first call saves the original LC_ALL, which TearDown restores after both cases.
        useLocale(c.locale);
        // Built after the locale change from that language's template, giving the places the
        // program started from.
        TemplateWindow reference(c.layout);
        // The reference's outer size is the baseline for the expected narrowing.
        const RECT full = windowRect(reference.get());
        CCameraDlg dialog;
        RECT compact{};
        RECT client{};
        std::vector<std::pair<int, RECT>> moved;
        bool previewShown = true;
        bool toggleShown = true;
        whileModal([&] { answerBox(); });
        runDialog(dialog, [&] {
            compact = windowRect(dialog.m_hWnd);
            GetClientRect(dialog.m_hWnd, &client);
            for (int id : panel) {
                moved.emplace_back(id, clientPlace(dialog.m_hWnd, id));
            }
            for (int id : unmoved) {
                moved.emplace_back(id, clientPlace(dialog.m_hWnd, id));
            }
            previewShown = visible(dialog, IDC_PREVIEW);
            toggleShown = visible(dialog, IDC_VIEW_TOGGLE);
            dialog.EndDialog(IDCANCEL);
        });
        // For example, a template 700 wide must come out 370 wide, at the same height.
        EXPECT_EQ((compact.right - compact.left), (full.right - full.left) - 330);
        EXPECT_EQ((compact.bottom - compact.top), (full.bottom - full.top));
        for (const auto& [id, place] : moved) {
            const RECT before = clientPlace(reference.get(), id);
            // Chooses the expected shift: 333 for panel controls, 0 for the others.
            const bool isPanel =
                std::find(std::begin(panel), std::end(panel), id) != std::end(panel);
            EXPECT_EQ(place.left, before.left - (isPanel ? 333 : 0)) << id;
            EXPECT_EQ(place.top, before.top) << id;
            EXPECT_EQ(place.right - place.left, before.right - before.left) << id;
            // The panel must lie inside the narrowed client area only in the layout the numbers
            // were made for.
            if (isPanel && c.panelInside) {
                EXPECT_GE(place.left, 0) << id;
                EXPECT_LE(place.right, client.right) << id;
            }
        }
        EXPECT_FALSE(previewShown);
        EXPECT_FALSE(toggleShown);
    }
}

TEST_F(PanelTest, AfterInitialisationPageZeroShowsTheSlidersAndNoRadioButton) {
    // A camera is installed, so no error box appears and none is queued.
    installCamera();
    CCameraDlg dialog;
    std::vector<int> wronglyShown;
    std::vector<int> wronglyHidden;
    int focus = 0;
    runDialog(dialog, [&] {
        // These loops walk identifier ranges, so they count on each range's identifiers being
        // consecutive.
        for (int id = IDC_LABEL_BRIGHTNESS; id <= IDC_LABEL_SHARPNESS; ++id) {
            if (!visible(dialog, id))
                wronglyHidden.push_back(id);
        }
        for (int id = IDC_SLIDER_BRIGHTNESS; id <= IDC_BOX_SHARPNESS; ++id) {
            if (!visible(dialog, id))
                wronglyHidden.push_back(id);
        }
        for (int id = IDC_WB_INDOOR; id <= IDC_SLIDER_AGC; ++id) {
            if (visible(dialog, id))
                wronglyShown.push_back(id);
        }
        for (int id : {IDC_LABEL_SHUTTER_SPEED, IDC_LABEL_FIELD_FRAME, IDC_LABEL_WHITE_BALANCE,
                       IDC_LABEL_SHUTTER, IDC_LABEL_AGC, IDC_BOX_AGC, IDC_BOX_SHUTTER}) {
            if (visible(dialog, id))
                wronglyShown.push_back(id);
        }
        // The focused control's identifier, compared with the template's first tab stop.
        focus = GetDlgCtrlID(GetFocus());
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(wronglyShown.empty());
    EXPECT_TRUE(wronglyHidden.empty());
    // The first tab stop of the template has the focus, and the wheel's item matches it.
    EXPECT_EQ(focus, IDC_SLIDER_BRIGHTNESS);
    EXPECT_EQ(dialog.turnixItem(), 0);
}

TEST_F(PanelTest, TheHiddenViewToggleAlternatesTheDialogsSizeAndItsText) {
    recordLibraryPath();
    CCameraDlg dialog;
    std::vector<std::pair<SIZE, std::string>> seen;
    bool toggleShown = true;
    whileModal([&] { answerBox(); });
    runDialog(dialog, [&] {
        // Three clicks, reading the window's size and the toggle's text right after each one.
        for (int click = 0; click < 3; ++click) {
            dialog.SendMessage(
                WM_COMMAND, MAKEWPARAM(IDC_VIEW_TOGGLE, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog.m_hWnd, IDC_VIEW_TOGGLE)));
            const RECT place = windowRect(dialog.m_hWnd);
            seen.emplace_back(SIZE{place.right - place.left, place.bottom - place.top},
                              itemText(dialog, IDC_VIEW_TOGGLE));
        }
        toggleShown = visible(dialog, IDC_VIEW_TOGGLE);
        dialog.EndDialog(IDCANCEL);
    });
    // The English text is not the Japanese one, so the first click widens.
    ASSERT_EQ(seen.size(), 3u);
    // First click widens to 606 by 318, the second narrows to 350, the third widens again.
    EXPECT_EQ(seen[0].first.cx, 606);
    EXPECT_EQ(seen[0].first.cy, 318);
    EXPECT_EQ(seen[0].second, "<< 画面のみ");
    EXPECT_EQ(seen[1].first.cx, 350);
    EXPECT_EQ(seen[1].second, "コントロール >>");
    EXPECT_EQ(seen[2].first.cx, 606);
    // Never shown by any of this.
    EXPECT_FALSE(toggleShown);
}

} // namespace
} // namespace dialogtest
