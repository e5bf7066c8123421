#include "thread_state.h"

namespace afx {

ThreadState& threadState() {
    thread_local ThreadState state;
    return state;
}

CWinApp*& currentApp() {
    static CWinApp* app = nullptr;
    return app;
}

} // namespace afx
