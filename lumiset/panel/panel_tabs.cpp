// The two pages of the panel, the first display of the settings, and the view toggle that the
// template keeps hidden.
#include <cstring>

#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"

namespace {

bool isImageItem(int item) {
    return item == 0 || (item >= 8 && item <= 11);
}

bool isModeItem(int item) {
    return item >= 5 && item <= 7;
}

constexpr int kPictureModeItem = 7;

// The toggle's two texts. The platform's code page is UTF-8, so they are held in it.
constexpr const char* kScreenOnly = "<< 画面のみ";
constexpr const char* kControls = "コントロール >>";
constexpr int kScreenOnlyWidth = 350;
constexpr int kFullWidth = 606;
constexpr int kToggleHeight = 318;

} // namespace

BOOL CCameraDlg::ShowTab(int page) {
    if (page == 0) {
        if (!isImageItem(m_turnixItem)) {
            m_turnixItem = 0;
            m_brightnessSlider.SetFocus();
            m_turnix.SelectItem(0);
        }
        ShowPageControls(0);
    } else if (page == 1) {
        if (!isModeItem(m_turnixItem)) {
            m_turnixItem = kPictureModeItem;
            FocusPictureModeButton(m_library.GetPictureMode());
            m_turnix.SelectItem(static_cast<DWORD>(m_turnixItem));
        }
        ShowPageControls(1);
    }
    return TRUE;
}

void CCameraDlg::OnSelChangeTab(NMHDR*, LRESULT* result) {
    ShowTab(m_tab.GetCurSel());
    *result = 0;
}

BOOL CCameraDlg::ShowSettings() {
    m_brightnessSlider.SetPos(m_openSettings.brightness);
    m_contrastSlider.SetPos(m_openSettings.contrast);
    m_hueSlider.SetPos(m_openSettings.hue);
    m_colorSlider.SetPos(m_openSettings.color);
    m_sharpnessSlider.SetPos(m_openSettings.sharpness);
    SelectWhiteBalance(m_openSettings.whiteBalance);
    SelectPictureMode(m_openSettings.pictureMode);
    SelectExposure(m_openSettings.exposure);
    return TRUE;
}

void CCameraDlg::OnToggleView() {
    char text[256] = {};
    m_viewToggle.GetWindowText(text, sizeof text);
    const bool screenOnly = std::strcmp(text, kScreenOnly) == 0;
    SetWindowPos(nullptr, 0, 0, screenOnly ? kScreenOnlyWidth : kFullWidth, kToggleHeight,
                 SWP_NOMOVE);
    m_viewToggle.SetWindowText(screenOnly ? kControls : kScreenOnly);
}
