// The dialog's commands: OK keeps the values now in the camera, Cancel puts back those of the
// opening, Default asks the camera for its factory settings and shows them, Help opens the
// help file at its fixed place.
#include <cstdio>
#include <string>

#include "preview/select_camera.h"
#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"
#include "shell/help_path.h"

namespace {} // namespace

void CCameraDlg::OnOK() {
    if (m_cameraAvailable) {
        ApplySettings(m_currentSettings);
    }
    CDialog::OnOK();
}

void CCameraDlg::OnCancel() {
    if (m_cameraAvailable) {
        ApplySettings(m_openSettings);
    }
    CDialog::OnCancel();
}

void CCameraDlg::OnDefault() {
    SelectCameraForVfw();
    if (m_library.SetDefaultRequest(1) == 0) {
        ReadBackSettings();
    }
}

BOOL CCameraDlg::ReadBackSettings() {
    // Each slider moves first and its field follows, so the paint that shows the new place
    // finds no difference; a value above the range still gets applied at that paint. That
    // paint therefore leaves the value box alone, so the box is given the slider's place here:
    // after Default a person would otherwise read the old numbers beside the new thumbs.
    const struct {
        CSliderCtrl& slider;
        CEdit& box;
        BYTE (CCameraLibrary::*get)();
        BYTE& field;
    } sliders[] = {
        {m_brightnessSlider, m_brightnessBox, &CCameraLibrary::GetBrightness,
         m_currentSettings.brightness},
        {m_contrastSlider, m_contrastBox, &CCameraLibrary::GetContrast, m_currentSettings.contrast},
        {m_hueSlider, m_hueBox, &CCameraLibrary::GetHue, m_currentSettings.hue},
        {m_colorSlider, m_colorBox, &CCameraLibrary::GetColor, m_currentSettings.color},
        {m_sharpnessSlider, m_sharpnessBox, &CCameraLibrary::GetSharpness,
         m_currentSettings.sharpness},
    };
    for (const auto& row : sliders) {
        const BYTE value = (m_library.*row.get)();
        row.slider.SetPos(value);
        row.field = value;
        char number[16];
        std::snprintf(number, sizeof number, "%d", row.slider.GetPos());
        row.box.SetWindowText(number);
    }
    const BYTE whiteBalance = m_library.GetWhiteBalance();
    SelectWhiteBalance(whiteBalance);
    m_currentSettings.whiteBalance = whiteBalance;
    const BYTE pictureMode = m_library.GetPictureMode();
    SelectPictureMode(pictureMode);
    m_currentSettings.pictureMode = pictureMode;
    const BYTE exposure = m_library.GetExposure();
    SelectExposure(exposure);
    m_currentSettings.exposure = exposure;
    return TRUE;
}

void CCameraDlg::OnHelpButton() {
    WinHelpA(m_hWnd, HelpFilePath().c_str(), HELP_CONTENTS, 0);
}
