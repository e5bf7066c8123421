// Creating and destroying windows.
#include <string>

#include "access/changes.h"
#include "platform/screen.h"
#include "user/activation.h"
#include "user/geometry.h"
#include "user/input_state.h"
#include "user/lifecycle.h"
#include "user/menus.h"
#include "user/messaging.h"
#include "user/placement.h"
#include "user/thread_queues.h"
#include "user/top_level.h"
#include "user/window_classes.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// No thread keeps the window as its focus, active or capture window once it is gone.
void forgetInput(HWND handle) {
    auto& state = inputState();
    for (auto& [thread, input] : state.threads) {
        if (input.focus == handle) {
            input.focus = nullptr;
        }
        if (input.active == handle) {
            input.active = nullptr;
        }
    }
    if (state.foreground == handle) {
        state.foreground = nullptr;
    }
    if (state.capture == handle) {
        state.capture = nullptr;
        state.captureThread = 0;
    }
    if (state.lastPressWindow == handle) {
        state.lastPressWindow = nullptr;
    }
}

// Takes the window out of the table first, then off its queue: a post racing with this finds
// either no window or a queue that refuses it, and what was queued is dropped.
void forget(Window& window) {
    HMENU systemMenu = nullptr;
    bool topLevel = false;
    {
        auto guard = windows().lock();
        forgetInput(window.handle());
        systemMenu = window.systemMenu;
        topLevel = window.parent == nullptr;
        windows().remove(window.handle());
    }
    window.queue()->detach(window.handle());
    if (systemMenu != nullptr) {
        menus().destroy(systemMenu);
    }
    if (topLevel) {
        announceGone(window.handle());
    }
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
    access::notify(window.handle(), access::Change::Destroyed);
    forget(window);
}

int orZero(int value) {
    return value == CW_USEDEFAULT ? 0 : value;
}

} // namespace

void vanish(Window& window) {
    window.destroying = true;
    forget(window);
}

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
    const bool child = (style & WS_CHILD) != 0;
    if (child && parent == nullptr) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (parent != nullptr && !findWindow(parent)) {
        return nullptr;
    }
    auto window =
        std::make_shared<Window>(windowClass, threadQueues().current(), GetCurrentThreadId());
    DWORD ownStyle = style & ~static_cast<DWORD>(WS_VISIBLE);
    if (!child && (style & WS_POPUP) == 0) {
        // An overlapped window always has a caption and clips its siblings.
        ownStyle |= WS_CAPTION | WS_CLIPSIBLINGS;
        exStyle |= WS_EX_WINDOWEDGE;
    }
    window->title = windowName != nullptr ? windowName : "";
    window->style = ownStyle;
    window->exStyle = exStyle;
    window->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
    window->instance = instance;
    window->extra.assign(static_cast<std::size_t>(std::max(0, windowClass->info.cbWndExtra)), 0);
    if (!child && (x == CW_USEDEFAULT || width == CW_USEDEFAULT)) {
        const SIZE screen = platform::screen::size();
        if (x == CW_USEDEFAULT) {
            x = y = 0;
        }
        if (width == CW_USEDEFAULT) {
            width = screen.cx * 3 / 4;
            height = screen.cy * 3 / 4;
        }
    }
    window->rect = RECT{orZero(x), orZero(y), addClamped(orZero(x), orZero(width)),
                        addClamped(orZero(y), orZero(height))};
    window->normalRect = window->rect;
    {
        auto guard = windows().lock();
        if (child) {
            window->parent = parent;
        } else if (parent != nullptr) {
            // The owner of a top-level window is always a top-level window.
            window->owner = rootOf(*windows().get(parent))->handle();
        }
    }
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
    if (IsWindow(handle)) {
        RECT client{};
        POINT origin{};
        {
            auto guard = windows().lock();
            client = clientRect(*window);
            origin = clientOrigin(*window);
            if (const Window* up = windows().get(window->parent)) {
                const POINT base = clientOrigin(*up);
                origin = POINT{origin.x - base.x, origin.y - base.y};
            }
        }
        window->call(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        window->call(WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    if ((style & WS_VISIBLE) != 0 && IsWindow(handle)) {
        showWindow(handle, SW_SHOW);
    }
    return IsWindow(handle) ? handle : nullptr;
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
    if (window->destroying) {
        return TRUE;
    }
    bool visible = false;
    bool child = false;
    {
        auto guard = windows().lock();
        visible = (window->style & WS_VISIBLE) != 0;
        child = window->parent != nullptr;
    }
    if (visible) {
        if (child) {
            showWindow(handle, SW_HIDE);
        } else {
            setWindowPos(handle, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    leaving(handle, true);
    // The windows it owns go first.
    std::vector<HWND> owned;
    {
        auto guard = windows().lock();
        for (HWND top : windows().topLevels()) {
            Window* other = windows().get(top);
            if (other != nullptr && other->owner == handle) {
                if (other->threadId() == GetCurrentThreadId()) {
                    owned.push_back(top);
                } else {
                    other->owner = nullptr;
                }
            }
        }
    }
    for (HWND top : owned) {
        DestroyWindow(top);
    }
    if (!IsWindow(handle)) {
        return TRUE;
    }
    destroyTree(*window);
    return TRUE;
}
}
