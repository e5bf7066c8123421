#include "shell/camera_app.h"

#include "resources/resource_ids.h"
#include "shell/camera_dialog.h"
#include "shell/help_path.h"

BEGIN_MESSAGE_MAP(CCameraApp, CWinApp)
ON_COMMAND(ID_HELP, &CCameraApp::OnHelp)
END_MESSAGE_MAP()

BOOL CCameraApp::InitInstance() {
    if (AnotherCopyRuns()) {
        return FALSE;
    }
    AfxEnableControlContainer();
    Enable3dControls();
    m_helpPath = HelpFilePath();
    m_pszHelpFilePath = m_helpPath.c_str();

    CCameraDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // The viewer is this program's window here: it goes with the dialog, keeping its place.
    ::WinHelpA(nullptr, m_pszHelpFilePath, HELP_QUIT, 0);
    return FALSE;
}

bool CCameraApp::AnotherCopyRuns() {
    char title[256] = {};
    LoadStringA(AfxGetResourceHandle(), IDS_PRODUCT_TITLE, title, sizeof title);
    if (FindWindowA(nullptr, title) != nullptr) {
        return true;
    }
    m_singleInstance = CreateMutexA(nullptr, TRUE, m_pszAppName);
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetPropA(window, m_pszAppName) != nullptr) {
            if (IsIconic(window)) {
                ShowWindow(window, SW_RESTORE);
            }
            SetForegroundWindow(window);
            SetForegroundWindow(GetLastActivePopup(window));
            break;
        }
    }
    return true;
}
