// Opening and closing the camera through the bound table.
#include "shell/camera_library.h"

bool CCameraLibrary::OpenCamera(HWND window, DWORD reserved) {
    if (m_TS_Open == nullptr)
        return false;
    m_camera = m_TS_Open(window, reserved);
    return m_camera != nullptr;
}

void CCameraLibrary::CloseCamera() {
    // The handle stays as it was; UnbindLibrary clears it with the table.
    if (m_TS_Close != nullptr)
        m_TS_Close(m_camera);
}
