// Reading the calling thread's queue: GetMessageA, PeekMessageA, DispatchMessageA and the
// quit request.
#include "user/messaging.h"
#include "user/thread_queues.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

// A window filter takes the window's messages and those of its descendants.
bool makeFilter(HWND window, UINT first, UINT last, MessageFilter& filter) {
    filter.first = first;
    filter.last = last;
    if (window == nullptr) {
        filter.scope = MessageFilter::Scope::AnyWindow;
    } else if (window == kThreadMessagesOnly) {
        filter.scope = MessageFilter::Scope::ThreadMessagesOnly;
    } else {
        if (!findWindow(window)) {
            return false;
        }
        filter.scope = MessageFilter::Scope::TheseWindows;
        filter.windows = windows().familyOf(window);
    }
    return true;
}

} // namespace
} // namespace platform::user

extern "C" {

PLATFORM_API BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    using namespace platform::user;
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    MessageFilter filter;
    if (!makeFilter(window, filterMin, filterMax, filter)) {
        return -1;
    }
    auto queue = threadQueues().current();
    for (;;) {
        handleSentMessages(*queue);
        if (queue->takePosted(*msg, filter, true)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        queue->waitForMessage(filter);
    }
}

PLATFORM_API BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax,
                               UINT removeFlags) {
    using namespace platform::user;
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MessageFilter filter;
    if (!makeFilter(window, filterMin, filterMax, filter)) {
        return FALSE;
    }
    auto queue = threadQueues().current();
    handleSentMessages(*queue);
    return queue->takePosted(*msg, filter, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Keyboard translation comes with keyboard input; until then there is nothing to translate.
PLATFORM_API BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

PLATFORM_API LRESULT DispatchMessageA(const MSG* msg) {
    using namespace platform::user;
    if (msg == nullptr || msg->hwnd == nullptr) {
        return 0;
    }
    auto window = findWindow(msg->hwnd);
    if (!window) {
        return 0;
    }
    if (window->threadId() != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    return window->call(msg->message, msg->wParam, msg->lParam);
}

PLATFORM_API void PostQuitMessage(int exitCode) {
    platform::user::threadQueues().current()->postQuit(exitCode);
}
}
