// Creating and destroying windows, and what every window answers by default.
#include <string>

#include "user/messaging.h"
#include "user/thread_queues.h"
#include "user/window_classes.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Takes the window out of the table first, then off its queue: a post racing with this finds
// either no window or a queue that refuses it, and what was queued is dropped.
void forget(Window& window) {
    windows().remove(window.handle());
    window.queue()->detach(window.handle());
}

// WM_DESTROY goes to the window before its children, WM_NCDESTROY after them.
void destroyTree(Window& window) {
    if (window.destroying.exchange(true)) {
        return;
    }
    sendMessage(window, WM_DESTROY, 0, 0);
    for (const auto& child : windows().childrenOf(window.handle())) {
        destroyTree(*child);
    }
    sendMessage(window, WM_NCDESTROY, 0, 0);
    forget(window);
}

int orZero(int value) {
    return value == CW_USEDEFAULT ? 0 : value;
}

} // namespace
} // namespace platform::user

extern "C" {

PLATFORM_API HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                  int x, int y, int width, int height, HWND parent, HMENU menu,
                                  HINSTANCE instance, LPVOID param) {
    using namespace platform::user;
    auto windowClass = windowClasses().find(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (parent != nullptr && !findWindow(parent)) {
        return nullptr;
    }
    auto window = std::make_shared<Window>(windowClass, threadQueues().current(), parent,
                                           GetCurrentThreadId());
    window->title = windowName != nullptr ? windowName : "";
    window->style = style;
    window->exStyle = exStyle;
    window->menu = menu;
    window->instance = instance;
    window->rect =
        RECT{orZero(x), orZero(y), orZero(x) + orZero(width), orZero(y) + orZero(height)};
    const HWND handle = windows().insert(window);
    window->queue()->attach(handle);

    CREATESTRUCTA create{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    const auto createParam = reinterpret_cast<LPARAM>(&create);
    if (window->call(WM_NCCREATE, 0, createParam) == FALSE) {
        // Refused before it fully existed: no WM_DESTROY, only the final notice.
        window->destroying = true;
        window->call(WM_NCDESTROY, 0, 0);
        forget(*window);
        return nullptr;
    }
    if (window->call(WM_CREATE, 0, createParam) == -1) {
        destroyTree(*window);
        return nullptr;
    }
    return handle;
}

PLATFORM_API BOOL DestroyWindow(HWND handle) {
    using namespace platform::user;
    auto window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    // Only the owning thread may destroy a window, as only it runs the window's procedure.
    if (window->threadId() != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    destroyTree(*window);
    return TRUE;
}

PLATFORM_API BOOL IsWindow(HWND handle) {
    return handle != nullptr && platform::user::windows().find(handle) ? TRUE : FALSE;
}

PLATFORM_API DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    auto window = platform::user::findWindow(handle);
    if (!window) {
        return 0;
    }
    if (processId != nullptr) {
        *processId = GetCurrentProcessId();
    }
    return window->threadId();
}

PLATFORM_API LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return 0;
    }
}
}
