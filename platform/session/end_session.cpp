#include "session/end_session.h"

#include <unistd.h>

#include <algorithm>

#include "platform/debug.h"
#include "platform/session.h"
#include "user/messaging.h"
#include "user/window_table.h"

namespace platform::session {
namespace {

// More than any program here opens; a window that will not go is not waited for again.
constexpr int kMostWindows = 64;

bool isToolWindow(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
}

} // namespace

void endSessionAndClose(LPARAM flags) {
    const auto answers = queryEndSession(flags);
    for (const auto& answer : answers) {
        if (answer.result == FALSE) {
            VISTREL_DEBUG("session", "window %p asked to stay; the session ends all the same",
                          static_cast<void*>(answer.window));
        }
    }
    if (user::windows().childrenOf(nullptr).empty()) {
        // Nothing to save: the program has no window yet or any more.
        _exit(0);
    }
    for (int round = 0; round < kMostWindows; ++round) {
        const auto topLevels = user::windows().childrenOf(nullptr);
        if (topLevels.empty()) {
            return;
        }
        // Main windows first: a tool window belongs to one of them, which closes it itself.
        auto chosen = std::find_if(topLevels.begin(), topLevels.end(), [](const auto& window) {
            return !isToolWindow(window->handle());
        });
        const auto& window = chosen != topLevels.end() ? *chosen : topLevels.front();
        const HWND handle = window->handle();
        VISTREL_DEBUG("session", "closing window %p", static_cast<void*>(handle));
        user::runOnThread(*window, [handle] {
            DestroyWindow(handle);
            // Ends the loop (a dialog's modal loop first) that the window's thread runs.
            PostQuitMessage(0);
            return LRESULT{0};
        });
    }
}

} // namespace platform::session
