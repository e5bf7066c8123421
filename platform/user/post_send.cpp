// PostMessageA, PostThreadMessageA and SendMessageA.
#include "user/messaging.h"
#include "user/thread_queues.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

} // namespace
} // namespace platform::user

extern "C" {

PLATFORM_API BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace platform::user;
    if (handle == nullptr) {
        // A thread message to the caller itself.
        threadQueues().current()->post(makeMessage(nullptr, message, wParam, lParam));
        return TRUE;
    }
    if (handle == HWND_BROADCAST) {
        for (const auto& window : windows().childrenOf(nullptr)) {
            window->queue()->post(makeMessage(window->handle(), message, wParam, lParam));
        }
        return TRUE;
    }
    auto window = findWindow(handle);
    if (!window) {
        // Windows of other processes see their own queues only.
        if (IsWindow(handle)) {
            SetLastError(ERROR_ACCESS_DENIED);
        }
        return FALSE;
    }
    // The queue refuses a window destroyed since the lookup.
    if (!window->queue()->post(makeMessage(handle, message, wParam, lParam))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

PLATFORM_API BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace platform::user;
    // A thread posting to itself is making a window-manager call, which gives it its queue.
    auto queue =
        threadId == GetCurrentThreadId() ? threadQueues().current() : threadQueues().find(threadId);
    if (!queue || !queue->post(makeMessage(nullptr, message, wParam, lParam))) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

PLATFORM_API LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace platform::user;
    if (handle == HWND_BROADCAST) {
        for (const auto& window : windows().childrenOf(nullptr)) {
            sendMessage(*window, message, wParam, lParam);
        }
        return 0;
    }
    auto window = findWindow(handle);
    if (!window) {
        return 0;
    }
    return sendMessage(*window, message, wParam, lParam);
}
}
