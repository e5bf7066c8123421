// CWinApp: the one application object, and the framework's entry. AfxWinMain (the afx_main
// library's main calls it) names the application after the executable (file name without
// folder and extension) unless the object was given a name, points the help path at the
// executable's path with ".HLP" for its extension, and runs InitInstance; when that answers
// FALSE the program ends, otherwise the application's message loop runs until WM_QUIT.
#pragma once

#include <string>

#include "afx/wnd.h"

// The standard Help command, sent by F1 in a dialog.
#define ID_HELP 0xE146

class CWinApp : public CCmdTarget {
  public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Opens the application's help file in the help viewer.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    HICON LoadIcon(UINT id) const;
    // The platform's controls always look three-dimensional.
    BOOL Enable3dControls() { return TRUE; }

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    LPCSTR m_lpCmdLine = nullptr;
    HINSTANCE m_hInstance = nullptr; // the executable's resources are module null
    CWnd* m_pMainWnd = nullptr;

    // Sets the names from the executable's path; AfxWinMain calls it before InitInstance.
    void setUp(const std::string& executablePath, const std::string& commandLine);

  protected:
    // ID_HELP: the help file at the context of the main dialog (0x20000 + its template id).
    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()

  private:
    bool nameGiven_;
    // The program has one application object; one made for a while (a test's) stands in front
    // of it until it goes.
    CWinApp* previous_;
    std::string appName_;
    std::string exeName_;
    std::string helpPath_;
    std::string commandLine_;
};

CWinApp* AfxGetApp();
// The application's name (m_pszAppName), or null without an application object.
LPCSTR AfxGetAppName();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// A message box with the application's name as caption, owned by the main window.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
// The platform hosts no embedded controls of other kinds; kept for programs that ask.
void AfxEnableControlContainer();

int AfxWinMain(int argc, char** argv);
