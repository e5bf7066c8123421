// CCameraApp: the application object. Its start-up routine lets one copy of the program run,
// then runs the main dialog modally; when the dialog ends, the program ends.
//
// The application is named "Lumiset" whatever its file is called (on Linux `lumiset`, in lower
// case as programs are there): the name captions its message boxes and names its
// single-instance mutex and the window property the activation walk looks for, which other
// copies, of any file name, must find.
#pragma once

#include <string>

#include "afx/afx.h"

class CCameraApp : public CWinApp {
  public:
    static constexpr const char* kName = "Lumiset";

    CCameraApp() : CWinApp(kName) {}

    // Always FALSE: the program ends when the dialog has closed, or at once for a second copy.
    // F1 opens the same installed help file as the Help button (not a file beside the
    // executable, which nothing installs); the help viewer closes with the dialog.
    BOOL InitInstance() override;

    // The single-instance mutex this copy holds, or null.
    HANDLE singleInstanceMutex() const { return m_singleInstance; }

  protected:
    DECLARE_MESSAGE_MAP()

  private:
    // Whether another copy runs; brings its window forward where one carries the copy's mark.
    bool AnotherCopyRuns();

    std::string m_helpPath;
    // Held, never closed: the operating system releases it when the process ends.
    HANDLE m_singleInstance = nullptr;
};
