// The picture sliders with the camera: a position reaches the value box and the camera once,
// at the first paint that shows it; the value boxes hand the focus to their sliders, and every
// focus moves the thumb wheel's item.
#include "dialog_fixture.h"
#include "glimmercam/test_interface.h"
#include "resources/resource_ids.h"

namespace dialogtest {
namespace {

using SliderTest = DialogTest;

// Hue starts from a stored 20; the requests are cleared after the first pump, so only the move's
// writes remain.
TEST_F(SliderTest, APositionIsAppliedOnceAtThePaintThatShowsIt) {
    installCamera();
    storeDriverParameter("Hue", 20);
    CCameraDlg dialog;
    std::string box;
    std::vector<RegisterWrite> afterMove;
    std::vector<RegisterWrite> afterRepaint;
    BYTE field = 0;
    runDialog(dialog, [&] {
        pump();
        clearRequests();
        CWnd* hue = dialog.GetDlgItem(IDC_SLIDER_HUE);
        // The move is followed by a pump that paints the slider; the single write and the box
        // update happen there.
        hue->SendMessage(TBM_SETPOS, TRUE, 25);
        pump();
        box = itemText(dialog, IDC_BOX_HUE);
        afterMove = registerWrites();
        field = dialog.currentSettings().hue;
        // A repaint at an unchanged position must add no write: afterRepaint equals afterMove.
        hue->Invalidate();
        pump();
        afterRepaint = registerWrites();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(box, "25");
    EXPECT_EQ(afterMove, (std::vector<RegisterWrite>{{2, 25}}));
    EXPECT_EQ(afterRepaint, afterMove);
    EXPECT_EQ(field, 25);
}

// Page 1 hides the picture sliders; a position given then writes nothing and leaves the field and
// box at the stored 20 until page 0 is shown and painted.
TEST_F(SliderTest, APositionGivenWhileItsPageIsHiddenIsAppliedWhenPage0IsShown) {
    installCamera();
    storeDriverParameter("Hue", 20);
    CCameraDlg dialog;
    std::vector<RegisterWrite> whileHidden;
    BYTE fieldWhileHidden = 0;
    std::string boxWhileHidden;
    std::vector<RegisterWrite> onceShown;
    BYTE fieldOnceShown = 0;
    std::string boxOnceShown;
    runDialog(dialog, [&] {
        pump();
        selectPage(dialog, 1);
        pump();
        clearRequests();
        dialog.GetDlgItem(IDC_SLIDER_HUE)->SendMessage(TBM_SETPOS, TRUE, 25);
        pump();
        whileHidden = registerWrites();
        fieldWhileHidden = dialog.currentSettings().hue;
        boxWhileHidden = itemText(dialog, IDC_BOX_HUE);
        selectPage(dialog, 0);
        pump();
        onceShown = registerWrites();
        fieldOnceShown = dialog.currentSettings().hue;
        boxOnceShown = itemText(dialog, IDC_BOX_HUE);
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(whileHidden.empty());
    EXPECT_EQ(fieldWhileHidden, 20);
    EXPECT_EQ(boxWhileHidden, "20");
    EXPECT_EQ(onceShown, (std::vector<RegisterWrite>{{2, 25}}));
    EXPECT_EQ(fieldOnceShown, 25);
    EXPECT_EQ(boxOnceShown, "25");
}

// Each slider is put at 20, focused so that it gets the key, then sent Page Down (VK_NEXT), which
// moves it by its page size: brightness to 24, the others to 32.
TEST_F(SliderTest, PageKeysMoveBrightnessBy4AndTheOtherPictureSlidersBy12) {
    installCamera();
    CCameraDlg dialog;
    const struct {
        int id;
        int page;
    } sliders[] = {
        {IDC_SLIDER_BRIGHTNESS, 4}, {IDC_SLIDER_CONTRAST, 12},  {IDC_SLIDER_HUE, 12},
        {IDC_SLIDER_COLOR, 12},     {IDC_SLIDER_SHARPNESS, 12},
    };
    std::vector<std::pair<int, int>> seen;
    runDialog(dialog, [&] {
        pump();
        for (const auto& slider : sliders) {
            CWnd* control = dialog.GetDlgItem(slider.id);
            control->SendMessage(TBM_SETPOS, TRUE, 20);
            control->SetFocus();
            control->SendMessage(WM_KEYDOWN, VK_NEXT);
            seen.emplace_back(static_cast<int>(control->SendMessage(TBM_GETPAGESIZE)),
                              static_cast<int>(control->SendMessage(TBM_GETPOS)));
        }
        dialog.EndDialog(IDCANCEL);
    });
    // Asserted before the loop so a short list cannot be indexed past its end.
    ASSERT_EQ(seen.size(), std::size(sliders));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, sliders[i].page) << sliders[i].id;
        EXPECT_EQ(seen[i].second, 20 + sliders[i].page) << sliders[i].id;
    }
}

// The requests are cleared before the dialog exists, so every write made while it opens is
// counted.
TEST_F(SliderTest, AStoredValueAboveTheRangeIsShownThenAppliedAsTheLimitOnce) {
    installCamera();
    storeDriverParameter("Brightness", 255);
    clearRequests();
    CCameraDlg dialog;
    CameraSettings opened;
    runDialog(dialog, [&] {
        pump();
        opened = dialog.openSettings();
        dialog.EndDialog(IDCANCEL);
    });
    // openSettings keeps the 255 as read, while the applied value is the slider's top, 63, written
    // once as {0, 63}.
    EXPECT_EQ(opened.brightness, 255);
    EXPECT_EQ(dialog.currentSettings().brightness, 63);
    // Only brightness differed from its slider's place.
    EXPECT_EQ(registerWrites(), (std::vector<RegisterWrite>{{0, 63}}));
}

TEST_F(SliderTest, ARefusedWriteIsNotRetriedButTheBoxAndFieldFollowTheSlider) {
    installCamera();
    CCameraDlg dialog;
    std::string box;
    std::size_t attempts = 0;
    BYTE field = 0;
    runDialog(dialog, [&] {
        pump();
        clearRequests();
        // From here the camera refuses writes; the slider's one attempt must not be repeated.
        glimmercam::test::answerWrites(1, glimmercam::test::kAlways);
        dialog.GetDlgItem(IDC_SLIDER_COLOR)->SendMessage(TBM_SETPOS, TRUE, 7);
        pump();
        box = itemText(dialog, IDC_BOX_COLOR);
        attempts = registerWrites().size();
        field = dialog.currentSettings().color;
        // Faults are cleared while the dialog still runs, before EndDialog.
        glimmercam::test::clearFaults();
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(box, "7");
    EXPECT_EQ(attempts, 1u);
    EXPECT_EQ(field, 7);
}

// The wheel item follows the slider that ends up focused, whether it was focused directly or
// through its box: colour 9, sharpness 8, contrast 11, hue 10, brightness 0.
TEST_F(SliderTest, FocusOnABoxGoesToItsSliderAndEveryFocusMovesTheWheelItem) {
    installCamera();
    CCameraDlg dialog;
    struct Step {
        int focused;
        int expectedFocus;
        int expectedItem;
    };
    const Step steps[] = {
        {IDC_BOX_COLOR, IDC_SLIDER_COLOR, 9},
        {IDC_BOX_SHARPNESS, IDC_SLIDER_SHARPNESS, 8},
        {IDC_BOX_CONTRAST, IDC_SLIDER_CONTRAST, 11},
        {IDC_SLIDER_HUE, IDC_SLIDER_HUE, 10},
        {IDC_BOX_BRIGHTNESS, IDC_SLIDER_BRIGHTNESS, 0},
    };
    std::vector<std::pair<int, int>> seen;
    runDialog(dialog, [&] {
        pump();
        for (const Step& step : steps) {
            dialog.GetDlgItem(step.focused)->SetFocus();
            // The pump lets a box hand its focus on before GetFocus is read.
            pump();
            seen.emplace_back(GetDlgCtrlID(GetFocus()), dialog.turnixItem());
        }
        dialog.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, steps[i].expectedFocus) << i;
        EXPECT_EQ(seen[i].second, steps[i].expectedItem) << i;
    }
}

} // namespace
} // namespace dialogtest
