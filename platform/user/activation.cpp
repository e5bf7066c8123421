// Activation, focus and capture. The order of messages is the system's: the old window hears
// of the change first (WM_ACTIVATE WA_INACTIVE, WM_KILLFOCUS with the new window), then the new
// one (WM_ACTIVATE, WM_SETFOCUS with the old window); each happens on the window's own thread.
//
// Each thread has its own active and focus window; the foreground window is the process's
// last activated window and decides which thread the keyboard goes to. A thread activating its
// window does not deactivate another thread's window.
#include "user/activation.h"

#include <algorithm>
#include <utility>

#include "access/changes.h"

#include "kernel/instance.h"
#include "user/geometry.h"
#include "user/input_state.h"
#include "user/messaging.h"
#include "user/top_level.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {

InputState& inputState() {
    return service<InputState>();
}

namespace {

bool iconic(HWND handle) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    return window != nullptr && (window->style & WS_MINIMIZE) != 0;
}

// Brings the window to the top with the windows it owns above it, as activation does.
void bringToTop(Window& window) {
    auto& table = windows();
    table.restack(window, HWND_TOP);
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    for (HWND handle : table.topLevels()) {
        const Window* other = table.get(handle);
        if (other != nullptr && other->owner == window.handle()) {
            owned.push_back(handle);
        }
    }
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        if (Window* other = table.get(*it)) {
            bringToTop(*other);
        }
    }
}

} // namespace

HWND activate(HWND handle, WORD how) {
    const DWORD tid = GetCurrentThreadId();

    HWND old = nullptr;
    {
        auto guard = windows().lock();
        auto& state = inputState();
        auto& thread = state.threads[tid];
        old = thread.active;
        if (handle != nullptr) {
            Window* window = windows().get(handle);
            if (window == nullptr) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            window = rootOf(*window);
            Window* owner = window;
            while (owner->owner != nullptr && windows().get(owner->owner) != nullptr) {
                owner = windows().get(owner->owner);
            }
            // A disabled window (an owner under a modal pop-up) hands the activation to the
            // pop-up that was active last.
            if ((window->style & WS_DISABLED) != 0) {
                Window* popup = windows().get(owner->lastActivePopup);
                if (popup != nullptr && popup != window && (popup->style & WS_DISABLED) == 0 &&
                    (popup->style & WS_VISIBLE) != 0) {
                    window = popup;
                }
            }
            handle = window->handle();
            if (window->threadId() != tid) {
                SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
                return nullptr;
            }
            state.foreground = handle;
            owner->lastActivePopup = handle;
            // The owner comes forward with everything it owns (owned windows stay above their
            // owner), the activated window at the top of the group.
            bringToTop(*owner);
            if (window != owner) {
                bringToTop(*window);
            }
        } else if (state.foreground == old) {
            state.foreground = nullptr;
        }
        if (old == handle) {
            return old;
        }
        thread.active = handle;
        if (old != nullptr) {
            announce(old);
        }
        if (handle != nullptr) {
            announce(handle);
        }
    }
    if (old != nullptr) {
        sendTo(old, WM_NCACTIVATE, FALSE, 0);
        sendTo(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, iconic(old)),
               reinterpret_cast<LPARAM>(handle));
    }
    if (handle == nullptr) {
        setFocus(nullptr);
        return old;
    }
    sendTo(handle, WM_NCACTIVATE, TRUE, 0);
    sendTo(handle, WM_ACTIVATE, MAKEWPARAM(how, iconic(handle)), reinterpret_cast<LPARAM>(old));
    // The default procedure gave the focus to the window; a procedure that did not keeps the
    // focus from staying behind in the window that lost the activation.
    bool needsFocus = false;
    bool minimized = false;
    {
        auto guard = windows().lock();
        auto& thread = inputState().threads[tid];
        const Window* window = windows().get(handle);
        if (window != nullptr && thread.active == handle) {
            minimized = (window->style & WS_MINIMIZE) != 0;
            needsFocus = thread.focus == nullptr ||
                         (thread.focus != handle && !isDescendant(*window, thread.focus));
        }
    }
    if (needsFocus) {
        setFocus(minimized ? nullptr : handle);
    }
    return old;
}

HWND setFocus(HWND handle) {
    const DWORD tid = GetCurrentThreadId();

    if (handle != nullptr) {
        HWND root = nullptr;
        {
            auto guard = windows().lock();
            const Window* window = windows().get(handle);
            if (window == nullptr) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (window->threadId() != tid) {
                SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
                return nullptr;
            }
            root = rootOf(*window)->handle();
            if (inputState().threads[tid].active == root) {
                root = nullptr;
            }
        }
        if (root != nullptr) {
            activate(root, WA_ACTIVE);
            if (!windows().find(handle)) {
                return nullptr;
            }
        }
    }
    HWND old = nullptr;
    {
        auto guard = windows().lock();
        auto& thread = inputState().threads[tid];
        old = thread.focus;
        if (old == handle) {
            return old;
        }
        thread.focus = handle;
    }
    if (old != nullptr) {
        sendTo(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    }
    {
        // A WM_KILLFOCUS handler that moved the focus elsewhere has the last word.
        auto guard = windows().lock();
        if (inputState().threads[tid].focus != handle) {
            return old;
        }
    }
    if (handle != nullptr) {
        sendTo(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    access::notify(handle, access::Change::Focus);
    return old;
}

namespace {

// Another window of the thread to activate when this one goes: its owner when that can take
// it, else the topmost shown and enabled top-level window of the thread that takes activation.
HWND successorOf(HWND leavingHandle, DWORD tid) {
    auto guard = windows().lock();
    auto& table = windows();
    const Window* leaving = table.get(leavingHandle);
    auto usable = [&](const Window* candidate) {
        return candidate != nullptr && candidate->handle() != leavingHandle &&
               candidate->threadId() == tid && (candidate->style & WS_VISIBLE) != 0 &&
               (candidate->style & WS_DISABLED) == 0 && candidate->owner != leavingHandle &&
               (candidate->exStyle & WS_EX_NOACTIVATE) == 0;
    };
    if (leaving != nullptr && leaving->owner != nullptr && usable(table.get(leaving->owner))) {
        return leaving->owner;
    }
    // A tool window (a palette, a status window) gets the keyboard only when nothing else can.
    HWND tool = nullptr;
    for (HWND handle : table.topLevels()) {
        const Window* candidate = table.get(handle);
        if (!usable(candidate)) {
            continue;
        }
        if ((candidate->exStyle & WS_EX_TOOLWINDOW) == 0) {
            return handle;
        }
        if (tool == nullptr) {
            tool = handle;
        }
    }
    return tool;
}

} // namespace

void leaving(HWND handle, bool destroying) {
    std::shared_ptr<Window> window = windows().find(handle);
    if (!window) {
        return;
    }
    const DWORD tid = window->threadId();
    bool wasActive = false;
    HWND focusTo = nullptr;
    bool focusInside = false;
    HWND capture = nullptr;
    {
        auto guard = windows().lock();
        auto& state = inputState();
        auto& thread = state.threads[tid];
        wasActive = thread.active == handle;
        focusInside = thread.focus != nullptr &&
                      (thread.focus == handle || isDescendant(*window, thread.focus));
        // The focus goes back to the parent of the window that goes out of sight.
        if (window->parent != nullptr && windows().get(window->parent) != nullptr) {
            focusTo = window->parent;
        }
        if (state.capture != nullptr &&
            (state.capture == handle || isDescendant(*window, state.capture))) {
            capture = state.capture;
        }
    }
    if (tid != GetCurrentThreadId()) {
        return; // only the owner destroys or hides its windows by itself
    }
    if (capture != nullptr) {
        ReleaseCapture();
    }
    if (wasActive) {
        activate(successorOf(handle, tid), WA_ACTIVE);
    }
    bool stillInside = false;
    {
        auto guard = windows().lock();
        HWND focus = inputState().threads[tid].focus;
        stillInside = focus != nullptr && (focus == handle || isDescendant(*window, focus));
    }
    if (focusInside && stillInside) {
        setFocus(destroying ? nullptr : focusTo);
    }
}

} // namespace platform::user

extern "C" {

PLATFORM_API HWND SetActiveWindow(HWND window) {
    return platform::user::activate(window, WA_ACTIVE);
}

PLATFORM_API HWND GetActiveWindow() {
    using namespace platform::user;
    auto guard = windows().lock();
    auto& threads = inputState().threads;
    auto it = threads.find(GetCurrentThreadId());
    return it == threads.end() ? nullptr : it->second.active;
}

PLATFORM_API HWND GetForegroundWindow() {
    using namespace platform::user;
    auto guard = windows().lock();
    return inputState().foreground;
}

PLATFORM_API HWND SetFocus(HWND window) {
    return platform::user::setFocus(window);
}

PLATFORM_API HWND GetFocus() {
    using namespace platform::user;
    auto guard = windows().lock();
    auto& threads = inputState().threads;
    auto it = threads.find(GetCurrentThreadId());
    return it == threads.end() ? nullptr : it->second.focus;
}

PLATFORM_API HWND SetCapture(HWND handle) {
    using namespace platform::user;
    HWND old = nullptr;
    DWORD oldThread = 0;
    {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        auto& state = inputState();
        old = state.capture;
        oldThread = state.captureThread;
        state.capture = handle;
        state.captureThread = window->threadId();
    }
    if (old != nullptr && old != handle) {
        sendTo(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    }
    return oldThread == GetCurrentThreadId() ? old : nullptr;
}

PLATFORM_API BOOL ReleaseCapture() {
    using namespace platform::user;
    HWND old = nullptr;
    {
        auto guard = windows().lock();
        auto& state = inputState();
        if (state.capture == nullptr || state.captureThread != GetCurrentThreadId()) {
            return TRUE;
        }
        old = std::exchange(state.capture, nullptr);
        state.captureThread = 0;
    }
    sendTo(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

PLATFORM_API HWND GetCapture() {
    using namespace platform::user;
    auto guard = windows().lock();
    auto& state = inputState();
    return state.captureThread == GetCurrentThreadId() ? state.capture : nullptr;
}

// A window of another process stays where it is: only the owning process could bring it
// forward, and no program here asks another to (see the window station).
PLATFORM_API BOOL SetForegroundWindow(HWND handle) {
    using namespace platform::user;
    auto window = windows().find(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    runOnThread(*window, [&]() -> LRESULT { return activate(handle, WA_ACTIVE) != nullptr; });
    return GetForegroundWindow() != nullptr ? TRUE : FALSE;
}

PLATFORM_API HWND GetLastActivePopup(HWND handle) {
    using namespace platform::user;
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        return IsWindow(handle) ? handle : nullptr; // a foreign window: itself
    }
    const Window* popup = windows().get(window->lastActivePopup);
    if (popup == nullptr || (popup->style & WS_VISIBLE) == 0 || (popup->style & WS_DISABLED) != 0) {
        return handle;
    }
    return popup->handle();
}
}
