// Whole settings records: loading the persisted values at the dialog's opening, and writing a
// record to the camera on OK and Cancel.
#include "shell/camera_dialog.h"

void CCameraDlg::LoadSettings() {
    CameraSettings loaded;
    loaded.brightness = static_cast<BYTE>(m_library.LoadBrightness());
    loaded.contrast = static_cast<BYTE>(m_library.LoadContrast());
    loaded.hue = static_cast<BYTE>(m_library.LoadHue());
    loaded.color = static_cast<BYTE>(m_library.LoadColor());
    loaded.sharpness = static_cast<BYTE>(m_library.LoadSharpness());
    loaded.pictureMode = m_library.LoadPictureMode();
    loaded.whiteBalance = m_library.LoadWhiteBalance();
    loaded.exposure = m_library.LoadExposure();
    m_openSettings = loaded;
    m_currentSettings = loaded;
}

void CCameraDlg::ApplySettings(const CameraSettings& settings) {
    m_library.SetBrightness(settings.brightness);
    m_library.SetContrast(settings.contrast);
    m_library.SetHue(settings.hue);
    m_library.SetColor(settings.color);
    m_library.SetSharpness(settings.sharpness);
    m_library.SetPictureMode(settings.pictureMode);
    m_library.SetWhiteBalance(settings.whiteBalance);
    m_library.SetExposure(settings.exposure);
}
