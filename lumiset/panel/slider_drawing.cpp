// The picture sliders' custom-draw notifications: the one point at which a changed slider
// position is shown in its value box and sent to the camera, once, at the first paint that
// shows it.
#include <cstdio>

#include "shell/camera_dialog.h"

void CCameraDlg::DrawSlider(CSliderCtrl& slider, CEdit& box, BYTE& field,
                            BYTE (CCameraLibrary::*apply)(BYTE), LRESULT* result) {
    const int position = slider.GetPos();
    if (position != static_cast<int>(field)) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", position);
        box.SetWindowText(number);
        // One attempt only: painting never waits; OK writes again with retries.
        (m_library.*apply)(static_cast<BYTE>(position));
        field = static_cast<BYTE>(position);
    }
    *result = CDRF_DODEFAULT;
}

void CCameraDlg::OnCustomDrawBrightness(NMHDR*, LRESULT* result) {
    DrawSlider(m_brightnessSlider, m_brightnessBox, m_currentSettings.brightness,
               &CCameraLibrary::ApplyBrightness, result);
}

void CCameraDlg::OnCustomDrawContrast(NMHDR*, LRESULT* result) {
    DrawSlider(m_contrastSlider, m_contrastBox, m_currentSettings.contrast,
               &CCameraLibrary::ApplyContrast, result);
}

void CCameraDlg::OnCustomDrawHue(NMHDR*, LRESULT* result) {
    DrawSlider(m_hueSlider, m_hueBox, m_currentSettings.hue, &CCameraLibrary::ApplyHue, result);
}

void CCameraDlg::OnCustomDrawColor(NMHDR*, LRESULT* result) {
    DrawSlider(m_colorSlider, m_colorBox, m_currentSettings.color, &CCameraLibrary::ApplyColor,
               result);
}

void CCameraDlg::OnCustomDrawSharpness(NMHDR*, LRESULT* result) {
    DrawSlider(m_sharpnessSlider, m_sharpnessBox, m_currentSettings.sharpness,
               &CCameraLibrary::ApplySharpness, result);
}

void CCameraDlg::OnCustomDrawHidden(NMHDR*, LRESULT* result) {
    *result = CDRF_DODEFAULT;
}
