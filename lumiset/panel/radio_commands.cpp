// Clicks on the mode page's radio buttons: each writes its value to the camera under the
// retry rule and records it, also on a button that was already selected.
#include "shell/camera_dialog.h"

void CCameraDlg::OnPictureModeField() {
    m_library.SetPictureMode(0);
    m_currentSettings.pictureMode = 0;
}

void CCameraDlg::OnPictureModeFrame() {
    m_library.SetPictureMode(2);
    m_currentSettings.pictureMode = 2;
}

void CCameraDlg::OnPictureModeInterpolated() {
    m_library.SetPictureMode(3);
    m_currentSettings.pictureMode = 3;
}

void CCameraDlg::OnWhiteBalanceAuto() {
    m_library.SetWhiteBalance(0);
    m_currentSettings.whiteBalance = 0;
}

void CCameraDlg::OnWhiteBalanceIndoor() {
    m_library.SetWhiteBalance(1);
    m_currentSettings.whiteBalance = 1;
}

void CCameraDlg::OnWhiteBalanceOutdoor() {
    m_library.SetWhiteBalance(2);
    m_currentSettings.whiteBalance = 2;
}

void CCameraDlg::OnWhiteBalanceHold() {
    m_library.SetWhiteBalance(3);
    m_currentSettings.whiteBalance = 3;
}

void CCameraDlg::OnExposureAuto() {
    m_library.SetExposure(0);
    m_currentSettings.exposure = 0;
}

void CCameraDlg::OnExposure100() {
    m_library.SetExposure(1);
    m_currentSettings.exposure = 1;
}

void CCameraDlg::OnExposureManual() {
    m_library.SetExposure(2);
    m_currentSettings.exposure = 2;
}

void CCameraDlg::OnExposureHold() {
    m_library.SetExposure(3);
    m_currentSettings.exposure = 3;
}
