// CCameraDlg's life: window creation (libraries bound, camera opened), initialisation (frame,
// panel, remembered place, settings, thumb wheel, preview) and destruction (everything undone
// in reverse).
#include <cstdio>

#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"
#include "win/power.h"

namespace {

constexpr int kPreviewWidth = 326;
constexpr int kPreviewHeight = 245;
constexpr int kVideoWidth = 320;
constexpr int kVideoHeight = 240;
constexpr COLORREF kPreviewBlue = RGB(0, 0, 255);

} // namespace

int CCameraDlg::OnCreate(LPCREATESTRUCTA create) {
    if (CDialog::OnCreate(create) == -1) {
        return -1;
    }
    if (!m_library.BindLibrary()) {
        ShowLibraryLoadError();
    }
    m_stills.Bind(m_library.module());
    m_saveStills = ReadSaveStillsSwitch();
    m_turnix.Load();
    m_cameraAvailable = m_library.CheckAvailable();
    if (m_cameraAvailable) {
        m_library.EnableMirror(TRUE);
        SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    }
    if (!m_library.OpenCamera(m_hWnd, 0)) {
        ShowLibraryOpenError();
    }
    return 0;
}

BOOL CCameraDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    char text[256] = {};
    if (CMenu* systemMenu = GetSystemMenu(FALSE);
        systemMenu != nullptr && systemMenu->GetSafeHmenu() != nullptr &&
        LoadStringA(AfxGetResourceHandle(), IDS_ABOUTBOX, text, sizeof text) > 0) {
        systemMenu->AppendMenu(MF_SEPARATOR);
        systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, text);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    LoadStringA(AfxGetResourceHandle(), IDS_PRODUCT_TITLE, text, sizeof text);
    SetWindowText(text);

    SetUpPanel();
    RestoreWindowPosition();
    LoadSettings();
    const BYTE first[] = {m_currentSettings.brightness, m_currentSettings.contrast,
                          m_currentSettings.hue, m_currentSettings.color,
                          m_currentSettings.sharpness};
    const int boxes[] = {IDC_BOX_BRIGHTNESS, IDC_BOX_CONTRAST, IDC_BOX_HUE, IDC_BOX_COLOR,
                         IDC_BOX_SHARPNESS};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", first[i]);
        SetDlgItemText(boxes[i], number);
    }
    ShowSettings();
    ShowTab(m_tab.GetCurSel());

    const TurnixHint emptyHint{"", "", "", "", "", 0, 0};
    m_turnix.Open(m_hWnd, kTurnixModeHint, &emptyHint);
    m_turnixItem = 0;
    m_turnix.SelectItem(0);
    m_turnix.ShowButtonList();

    m_preview.SetBackColor(kPreviewBlue);
    m_preview.SetWindowPos(nullptr, 0, 0, kPreviewWidth, kPreviewHeight, SWP_NOMOVE | SWP_NOZORDER);
    m_preview.m_videoWidth = kVideoWidth;
    m_preview.m_videoHeight = kVideoHeight;
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);

    if (!m_cameraAvailable) {
        return TRUE;
    }
    CheckOrientation();
    if (m_preview.BuildGraph() == 0) {
        char message[256] = {};
        LoadStringA(AfxGetResourceHandle(), IDS_NO_VIDEO_MEMORY, message, sizeof message);
        MessageBox(message, text, MB_OK | MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    WaitForDriver();
    m_preview.StartPreview();
    StartStills();
    return TRUE;
}

void CCameraDlg::OnDestroy() {
    SaveWindowPosition();
    if (m_cameraAvailable) {
        m_library.RestoreOverlayDefault();
        SetThreadExecutionState(ES_CONTINUOUS);
        StopStills();
        m_preview.TearDown();
    }
    m_turnix.MoveToLaunchState();
    m_library.CloseCamera();
    m_turnix.Close();
    m_stills.Unbind();
    m_library.UnbindLibrary();
    m_turnix.Unload();
    CDialog::OnDestroy();
}

void CCameraDlg::CheckOrientation() {
    // A camera facing the user shows a mirror image, as a mirror would.
    if (m_library.WaitReadyAndGetDirection() == 0) {
        m_library.SetHFlip(TRUE);
    }
}

void CCameraDlg::WaitForDriver() {
    constexpr int kMostPauses = 100;
    constexpr DWORD kPauseMs = 100;
    for (int pauses = 0; !m_preview.IsDriverInitialized() && pauses < kMostPauses; ++pauses) {
        Sleep(kPauseMs);
    }
}
