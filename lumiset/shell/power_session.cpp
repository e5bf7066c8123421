// CCameraDlg around log-off, shutdown, suspend and resume: the preview is taken down before the
// system goes, and rebuilt after a resume.
#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"
#include "win/ole.h"

BOOL CCameraDlg::OnQueryEndSession() {
    if (m_cameraAvailable) {
        StopStills();
        m_preview.TearDown();
        CoUninitialize();
    }
    return CDialog::OnQueryEndSession();
}

LRESULT CCameraDlg::OnPowerBroadcast(WPARAM event, LPARAM) {
    if (event == PBT_APMQUERYSUSPEND) {
        if (m_cameraAvailable) {
            StopStills();
            m_preview.TearDown();
        }
        return 1;
    }
    if (event != PBT_APMRESUMESUSPEND) {
        return 1;
    }
    const int item = m_turnixItem;
    // The sliders' focus reports move the wheel's item; it is put back below.
    for (int id : {IDC_SLIDER_BRIGHTNESS, IDC_SLIDER_CONTRAST, IDC_SLIDER_HUE, IDC_SLIDER_COLOR,
                   IDC_SLIDER_SHARPNESS}) {
        if (CWnd* slider = GetDlgItem(id)) {
            slider->SetFocus();
        }
    }
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);
    if (m_cameraAvailable) {
        // A resume can come without the suspend query before it (a lost notice, a restarted
        // service): a graph still running would be leaked under the new one, holding the camera.
        StopStills();
        m_preview.TearDown();
        CheckOrientation();
        if (m_preview.BuildGraph() == 0) {
            m_preview.TearDown();
            m_cameraAvailable = FALSE;
        } else {
            WaitForDriver();
            m_preview.StartPreview();
            StartStills();
        }
    } else {
        WaitForDriver();
    }
    m_turnixItem = item;
    m_turnix.SelectItem(static_cast<DWORD>(item));
    OnTurnix(0x200, item);
    return 1;
}
