// What the framework keeps: the application object, and per thread the window objects by
// handle (as windows belong to threads) and the dialog object whose window is being made.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "afx/app.h"

namespace afx {

struct ThreadState {
    std::unordered_map<HWND, CWnd*> permanent;
    // Objects FromHandle made for windows without one; dropped once their window is gone.
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
    CWnd* creating = nullptr;
};

ThreadState& threadState();
CWinApp*& currentApp();

} // namespace afx
