// Keyboard focus on the panel: value boxes hand it to their sliders, and every focus a slider
// or radio button gains moves the thumb wheel's focus item to match, but for the moves the
// platform makes while a page's controls are hidden.
#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"

namespace {

constexpr int kNoItem = -1;

int sliderItem(UINT id) {
    switch (id) {
    case IDC_SLIDER_BRIGHTNESS:
        return 0;
    case IDC_SLIDER_CONTRAST:
        return 11;
    case IDC_SLIDER_HUE:
        return 10;
    case IDC_SLIDER_COLOR:
        return 9;
    case IDC_SLIDER_SHARPNESS:
        return 8;
    default:
        return kNoItem;
    }
}

int radioItem(UINT id) {
    switch (id) {
    case IDC_WB_INDOOR:
    case IDC_WB_AUTO:
    case IDC_WB_OUTDOOR:
    case IDC_WB_HOLD:
        return 6;
    case IDC_PM_FIELD:
    case IDC_PM_FRAME:
    case IDC_PM_INTERPOLATED:
        return 7;
    case IDC_EXP_AUTO:
    case IDC_EXP_100:
    case IDC_EXP_HOLD:
        return 5;
    default:
        return kNoItem;
    }
}

} // namespace

LRESULT CCameraDlg::OnSliderFocus(UINT id) {
    if (const int item = sliderItem(id); item != kNoItem) {
        MoveTurnixItem(item);
    }
    return 1;
}

LRESULT CCameraDlg::OnRadioFocus(UINT id) {
    if (const int item = radioItem(id); item != kNoItem) {
        MoveTurnixItem(item);
    }
    return 1;
}

void CCameraDlg::MoveTurnixItem(int item) {
    if (item != m_turnixItem && !m_showingPage) {
        m_turnixItem = item;
        m_turnix.SelectItem(static_cast<DWORD>(item));
    }
}

void CCameraDlg::OnSetFocusBrightnessBox() {
    m_brightnessSlider.SetFocus();
}

void CCameraDlg::OnSetFocusContrastBox() {
    m_contrastSlider.SetFocus();
}

void CCameraDlg::OnSetFocusHueBox() {
    m_hueSlider.SetFocus();
}

void CCameraDlg::OnSetFocusColorBox() {
    m_colorSlider.SetFocus();
}

void CCameraDlg::OnSetFocusSharpnessBox() {
    m_sharpnessSlider.SetFocus();
}
