// The framework's entry: names from the executable, InitInstance, and the message loop.
#include <string>
#include <vector>

#include "afx/app.h"
#include "platform/accessibility.h"
#include "platform/desktop_session.h"
#include "win/kernel.h"

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return -1;
    }
    std::vector<char> path(4096);
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::string executable(path.data(), length);
    if (executable.empty() && argc > 0) {
        executable = argv[0];
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    app->setUp(executable, commandLine);
    // Suspend, log-off and signals reach the program's windows once it shows one.
    platform::session::listenOnceShown();
    // Screen readers see the windows once one is shown, where the desktop runs an
    // accessibility bus.
    platform::access::offerOnceShown();
    const int status = app->InitInstance() ? app->Run() : app->ExitInstance();
    platform::access::stopOffering();
    platform::session::stopListening();
    return status;
}
