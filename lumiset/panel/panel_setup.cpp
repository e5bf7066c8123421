// The panel's set-up during the dialog's initialisation: slider ranges, the radio table, the
// tab pages, the compact layout without a camera, and which controls each page shows.
#include <algorithm>
#include <iterator>

#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"

namespace {

constexpr int kPictureMax = 63;
constexpr int kBrightnessPage = 4;

// The radio table's order.
constexpr int kRadioIds[] = {IDC_WB_AUTO,  IDC_WB_INDOOR,  IDC_WB_OUTDOOR,      IDC_WB_HOLD,
                             IDC_PM_FIELD, IDC_PM_FRAME,   IDC_PM_INTERPOLATED, IDC_EXP_AUTO,
                             IDC_EXP_100,  IDC_EXP_MANUAL, IDC_EXP_HOLD};

constexpr int kImageShown[] = {IDC_LABEL_BRIGHTNESS, IDC_LABEL_CONTRAST,  IDC_LABEL_HUE,
                               IDC_LABEL_COLOR,      IDC_LABEL_SHARPNESS, IDC_SLIDER_BRIGHTNESS,
                               IDC_SLIDER_CONTRAST,  IDC_SLIDER_HUE,      IDC_SLIDER_COLOR,
                               IDC_SLIDER_SHARPNESS, IDC_BOX_BRIGHTNESS,  IDC_BOX_CONTRAST,
                               IDC_BOX_HUE,          IDC_BOX_COLOR,       IDC_BOX_SHARPNESS};
constexpr int kImageHidden[] = {IDC_LABEL_SHUTTER_SPEED,
                                IDC_LABEL_SHUTTER,
                                IDC_LABEL_FIELD_FRAME,
                                IDC_LABEL_AGC,
                                IDC_LABEL_WHITE_BALANCE,
                                IDC_SLIDER_SHUTTER,
                                IDC_SLIDER_AGC,
                                IDC_BOX_AGC,
                                IDC_BOX_SHUTTER,
                                IDC_WB_AUTO,
                                IDC_WB_INDOOR,
                                IDC_WB_OUTDOOR,
                                IDC_WB_HOLD,
                                IDC_PM_FIELD,
                                IDC_PM_FRAME,
                                IDC_PM_INTERPOLATED,
                                IDC_EXP_AUTO,
                                IDC_EXP_100,
                                IDC_EXP_MANUAL,
                                IDC_EXP_HOLD};
constexpr int kModeShown[] = {IDC_LABEL_FIELD_FRAME,
                              IDC_LABEL_WHITE_BALANCE,
                              IDC_LABEL_SHUTTER_SPEED,
                              IDC_WB_AUTO,
                              IDC_WB_INDOOR,
                              IDC_WB_OUTDOOR,
                              IDC_WB_HOLD,
                              IDC_PM_FIELD,
                              IDC_PM_FRAME,
                              IDC_PM_INTERPOLATED,
                              IDC_EXP_AUTO,
                              IDC_EXP_100,
                              IDC_EXP_HOLD};
constexpr int kModeHidden[] = {
    IDC_LABEL_BRIGHTNESS, IDC_LABEL_CONTRAST, IDC_LABEL_HUE,      IDC_LABEL_COLOR,
    IDC_LABEL_SHARPNESS,  IDC_LABEL_SHUTTER,  IDC_LABEL_AGC,      IDC_SLIDER_BRIGHTNESS,
    IDC_SLIDER_CONTRAST,  IDC_SLIDER_HUE,     IDC_SLIDER_COLOR,   IDC_SLIDER_SHARPNESS,
    IDC_SLIDER_SHUTTER,   IDC_SLIDER_AGC,     IDC_BOX_BRIGHTNESS, IDC_BOX_CONTRAST,
    IDC_BOX_HUE,          IDC_BOX_COLOR,      IDC_BOX_SHARPNESS,  IDC_BOX_AGC,
    IDC_BOX_SHUTTER,      IDC_EXP_MANUAL};

// The controls that the compact layout moves, in the order it moves them.
constexpr int kCompactMoved[] = {IDC_HELP_BUTTON,
                                 IDCANCEL,
                                 IDC_DEFAULT,
                                 IDOK,
                                 IDC_SLIDER_SHARPNESS,
                                 IDC_LABEL_SHARPNESS,
                                 IDC_BOX_SHARPNESS,
                                 IDC_SLIDER_COLOR,
                                 IDC_LABEL_COLOR,
                                 IDC_BOX_COLOR,
                                 IDC_SLIDER_HUE,
                                 IDC_LABEL_HUE,
                                 IDC_BOX_HUE,
                                 IDC_SLIDER_CONTRAST,
                                 IDC_LABEL_CONTRAST,
                                 IDC_BOX_CONTRAST,
                                 IDC_SLIDER_BRIGHTNESS,
                                 IDC_LABEL_BRIGHTNESS,
                                 IDC_BOX_BRIGHTNESS,
                                 IDC_LABEL_SHUTTER_SPEED,
                                 IDC_LABEL_WHITE_BALANCE,
                                 IDC_LABEL_FIELD_FRAME,
                                 IDC_EXP_HOLD,
                                 IDC_EXP_100,
                                 IDC_EXP_AUTO,
                                 IDC_WB_HOLD,
                                 IDC_WB_OUTDOOR,
                                 IDC_WB_INDOOR,
                                 IDC_WB_AUTO,
                                 IDC_PM_FRAME,
                                 IDC_PM_INTERPOLATED,
                                 IDC_PM_FIELD,
                                 IDC_TAB};
static_assert(std::size(kCompactMoved) == 33);

// Without the preview the panel moves left by the preview's width and the dialog narrows.
constexpr int kCompactShift = 333;
constexpr int kCompactNarrowing = 330;

} // namespace

void CCameraDlg::SetUpPanel() {
    m_brightnessSlider.SetRange(0, kPictureMax, FALSE);
    m_brightnessSlider.SetPageSize(kBrightnessPage);
    for (CSliderCtrl* slider :
         {static_cast<CSliderCtrl*>(&m_contrastSlider), static_cast<CSliderCtrl*>(&m_hueSlider),
          static_cast<CSliderCtrl*>(&m_colorSlider),
          static_cast<CSliderCtrl*>(&m_sharpnessSlider)}) {
        slider->SetRange(0, kPictureMax, FALSE);
    }
    m_shutterSlider.SetRange(0, 5, FALSE);
    m_agcSlider.SetRange(0, 3, FALSE);

    for (std::size_t i = 0; i < std::size(kRadioIds); ++i) {
        m_radios[i] = GetDlgItem(kRadioIds[i]);
    }

    char text[64] = {};
    LoadStringA(AfxGetResourceHandle(), IDS_TAB_IMAGE, text, sizeof text);
    m_tab.InsertItem(0, text);
    LoadStringA(AfxGetResourceHandle(), IDS_TAB_MODE, text, sizeof text);
    m_tab.InsertItem(1, text);
    // The template's text is a placeholder; screen readers read this one.
    LoadStringA(AfxGetResourceHandle(), IDS_TAB_PAGES, text, sizeof text);
    m_tab.SetWindowText(text);

    if (!m_cameraAvailable) {
        ApplyCompactLayout();
    }
    ShowPageControls(0);
}

void CCameraDlg::ApplyCompactLayout() {
    m_preview.ShowWindow(SW_HIDE);
    m_viewToggle.ShowWindow(SW_HIDE);
    // The shift is taken from the real client origin rather than assumed frame sizes, so the
    // panel keeps its vertical place whatever the caption's height.
    for (int id : kCompactMoved) {
        CWnd* control = GetDlgItem(id);
        if (control == nullptr) {
            continue;
        }
        RECT place{};
        control->GetWindowRect(&place);
        ScreenToClient(&place);
        control->SetWindowPos(nullptr, place.left - kCompactShift, place.top, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT window{};
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.right - window.left - kCompactNarrowing,
                 window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
}

void CCameraDlg::ShowPageControls(int page) {
    // Hiding the control that has the focus makes the platform pass the focus on, perhaps to a
    // control hidden next; the wheel's item stays where the page switch put it.
    m_showingPage = true;
    const auto apply = [this](const auto& ids, int command) {
        for (int id : ids) {
            if (CWnd* control = GetDlgItem(id)) {
                control->ShowWindow(command);
            }
        }
    };
    if (page == 0) {
        apply(kImageHidden, SW_HIDE);
        apply(kImageShown, SW_SHOW);
    } else if (page == 1) {
        apply(kModeHidden, SW_HIDE);
        apply(kModeShown, SW_SHOW);
    }
    m_showingPage = false;
}

CWnd* CCameraDlg::RadioButton(int id) const {
    const auto* at = std::find(std::begin(kRadioIds), std::end(kRadioIds), id);
    return at == std::end(kRadioIds) ? nullptr : m_radios[static_cast<std::size_t>(at - kRadioIds)];
}
