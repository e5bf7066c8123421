// SetTimer and KillTimer. A timer belongs to the thread of its window (or to the calling
// thread for a thread timer) and lives in that thread's queue; its WM_TIMER comes on the
// platform clock, so under a virtual clock a loop waiting only for a timer gets it at once.
#include <algorithm>

#include "kernel/current_clock.h"
#include "user/messaging.h"
#include "user/thread_queues.h"
#include "win/kernel.h"

extern "C" {

PLATFORM_API UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    using namespace platform::user;
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const std::uint64_t now = platform::currentClock()->nowMs();
    if (handle == nullptr) {
        return threadQueues().current()->setTimer(nullptr, id, elapse, procedure, now);
    }
    auto window = findWindow(handle);
    if (!window) {
        return 0;
    }
    if (window->threadId() != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    window->queue()->setTimer(handle, id, elapse, procedure, now);
    return id != 0 ? id : 1;
}

PLATFORM_API BOOL KillTimer(HWND handle, UINT_PTR id) {
    using namespace platform::user;
    auto queue = threadQueues().current();
    if (handle != nullptr) {
        auto window = findWindow(handle);
        if (!window) {
            return FALSE;
        }
        queue = window->queue();
    }
    return queue->killTimer(handle, id) ? TRUE : FALSE;
}
}
