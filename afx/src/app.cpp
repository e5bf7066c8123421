// The application object and the framework's global calls.
#include "afx/app.h"

#include "afx/dialog.h"
#include "thread_state.h"

namespace {

// The help context of a dialog template, as the help file's author numbers it.
constexpr DWORD kResourceHelpBase = 0x20000;

// Keeps the text after the last slash or backslash, for example "/opt/cam/Camera.exe" becomes
// "Camera.exe"; a path with neither comes back whole.
std::string withoutFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Only ID_HELP is handled here; other commands go on to CCmdTarget's table.
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) : nameGiven_(appName != nullptr), previous_(afx::currentApp()) {
    if (nameGiven_) {
        // The name is copied into appName_ so that m_pszAppName stays valid after the caller's
        // string is gone.
        appName_ = appName;
        m_pszAppName = appName_.c_str();
    }
    // The previous object was saved in previous_ so that the destructor can put it back in front.
    afx::currentApp() = this;
}

CWinApp::~CWinApp() {
    // The previous object is restored only while this one is still in front, so an object made
    // later and still alive stays current.
    if (afx::currentApp() == this) {
        afx::currentApp() = previous_;
    }
}

void CWinApp::setUp(const std::string& executablePath, const std::string& commandLine) {
    const std::string file = withoutFolder(executablePath);
    const std::size_t dot = file.rfind('.');
    // For "Camera.exe" the dot is at 6 and the name is "Camera"; a leading dot, as in ".cam",
    // keeps the whole name.
    exeName_ = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    m_pszExeName = exeName_.c_str();
    if (!nameGiven_) {
        appName_ = exeName_;
        m_pszAppName = appName_.c_str();
    }
    // The folder keeps its trailing separator: for "/opt/cam/Camera.exe", 19 - 10 = 9, so the help
    // path is "/opt/cam/Camera.HLP".
    const std::size_t folderEnd = executablePath.size() - file.size();
    helpPath_ = executablePath.substr(0, folderEnd) + exeName_ + ".HLP";
    m_pszHelpFilePath = helpPath_.c_str();
    commandLine_ = commandLine;
    m_lpCmdLine = commandLine_.c_str();
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    // Offers the message to each attached object from its window up through the parents, and stops
    // at the first one that takes it.
    for (HWND window = msg->hwnd; window != nullptr; window = ::GetParent(window)) {
        if (CWnd* object = CWnd::FromHandlePermanent(window);
            object != nullptr && object->PreTranslateMessage(msg)) {
            return TRUE;
        }
    }
    return FALSE;
}

int CWinApp::Run() {
    MSG msg{};
    // The loop ends when GetMessageA answers 0 (WM_QUIT) or a negative value.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    const int exitCode = ExitInstance();
    // A nonzero result from ExitInstance wins; otherwise the exit code is the wParam of the last
    // message, which is WM_QUIT's.
    return exitCode != 0 ? exitCode : static_cast<int>(msg.wParam);
}

int CWinApp::ExitInstance() {
    return 0;
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
    HWND window = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
    ::WinHelpA(window, m_pszHelpFilePath, command, data);
}

void CWinApp::OnHelp() {
    // For example, template 130 gives context 0x20000 + 130 = 0x20082; a main window that is not a
    // dialog, or has no help id, opens the contents page instead.
    const auto* dialog = dynamic_cast<const CDialog*>(m_pMainWnd);
    if (dialog != nullptr && dialog->m_nIDHelp != 0) {
        WinHelp(kResourceHelpBase + dialog->m_nIDHelp, HELP_CONTEXT);
    } else {
        WinHelp(0, HELP_CONTENTS);
    }
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(id));
}

CWinApp* AfxGetApp() {
    return afx::currentApp();
}

LPCSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pszAppName : nullptr;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_hInstance : nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    CWnd* main = AfxGetMainWnd();
    // A main-window object whose window is already gone gives the box no owner.
    HWND owner = main != nullptr && IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
    return ::MessageBoxA(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
    char text[1024] = {};
    // A string longer than the 1024-byte buffer is cut short.
    LoadStringA(AfxGetResourceHandle(), stringId, text, sizeof text);
    // The default help id of -1 stands for "use the string id"; the text overload ignores the help
    // id.
    return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? stringId : helpId);
}

void AfxEnableControlContainer() {}
