// CCameraDlg's frame: the About item of the system menu, the icon painted when minimised, and
// the camera library's event message.
#include "resources/resource_ids.h"
#include "shell/about_dialog.h"
#include "shell/camera_dialog.h"

void CCameraDlg::OnSysCommand(UINT command, LPARAM parameter) {
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(command, parameter);
    }
}

void CCameraDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    RECT client{};
    GetClientRect(&client);
    const int x = (client.right - client.left - iconWidth + 1) / 2;
    const int y = (client.bottom - client.top - iconHeight + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CCameraDlg::OnQueryDragIcon() {
    return m_hIcon;
}

LRESULT CCameraDlg::OnTessvidEvent(WPARAM code, LPARAM) {
    // The library acts on camera events itself (the mirror flip, the freeze); the program adds
    // only the still picture of a shutter press.
    OnCameraEvent(code);
    return 1;
}
