// Reading the calling thread's queue: GetMessageA, PeekMessageA, WaitMessage,
// DispatchMessageA and the quit request. A read takes, in this order: messages sent from other
// threads (handled at once), posted messages, input, the quit request, WM_PAINT for a window
// with something to paint, WM_TIMER for a timer that is due.
#include "kernel/current_clock.h"
#include "user/input_router.h"
#include "user/messaging.h"
#include "user/paint.h"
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

// Input is made into messages one at a time from the front, so that each sees what the
// messages before it changed; one the filter does not take waits for a later read.
bool takeInput(MessageQueue& queue, MSG& msg, const MessageFilter& filter, bool remove) {
    for (;;) {
        auto input = queue.popInput();
        if (!input) {
            return false;
        }
        if (!input->cooked) {
            auto made = cook(*input);
            if (!made) {
                inputTaken(*input);
                continue;
            }
            input->cooked = true;
            input->message = *made;
        }
        if (!filter.accepts(input->message)) {
            queue.unpopInput(std::move(*input));
            return false;
        }
        msg = input->message;
        if (remove) {
            inputTaken(*input);
        } else {
            queue.unpopInput(std::move(*input));
        }
        return true;
    }
}

bool takeAny(MessageQueue& queue, MSG& msg, const MessageFilter& filter, bool remove) {
    if (queue.takePosted(msg, filter, remove) || takeInput(queue, msg, filter, remove) ||
        queue.takeQuit(msg, remove)) {
        return true;
    }
    if (auto window = nextToPaint(queue, filter)) {
        msg = MSG{*window, WM_PAINT, 0, 0, GetTickCount(), POINT{}};
        return true;
    }
    if (auto timer = queue.takeDueTimer(currentClock()->nowMs(), filter, remove)) {
        msg = *timer;
        return true;
    }
    return false;
}

// Waits for something new; a timer's due time bounds the wait, which under a virtual clock
// passes at once.
void waitForMore(MessageQueue& queue, std::uint64_t seen) {
    auto clock = currentClock();
    if (auto due = queue.nextTimerDue()) {
        const std::uint64_t now = clock->nowMs();
        if (*due <= now) {
            return;
        }
        const auto ms = static_cast<DWORD>(*due - now);
        if (clock->isVirtual()) {
            static_cast<VirtualClock&>(*clock).advance(ms);
            return;
        }
        queue.waitForChange(seen, ms);
        return;
    }
    queue.waitForChange(seen, std::nullopt);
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
        const std::uint64_t seen = queue->serial();
        handleSentMessages(*queue);
        if (takeAny(*queue, *msg, filter, true)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        waitForMore(*queue, seen);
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
    return takeAny(*queue, *msg, filter, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

PLATFORM_API BOOL WaitMessage() {
    using namespace platform::user;
    auto queue = threadQueues().current();
    const std::uint64_t seen = queue->serial();
    handleSentMessages(*queue);
    MSG msg;
    if (!takeAny(*queue, msg, MessageFilter{}, false)) {
        waitForMore(*queue, seen);
    }
    return TRUE;
}

PLATFORM_API LRESULT DispatchMessageA(const MSG* msg) {
    using namespace platform::user;
    if (msg == nullptr) {
        return 0;
    }
    // A timer with its own procedure runs it instead of the window's.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (msg->hwnd == nullptr) {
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
