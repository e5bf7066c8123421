#include "user/input_router.h"

#include "display/backend.h"
#include "user/activation.h"
#include "user/geometry.h"
#include "user/hot_keys.h"
#include "user/input_state.h"
#include "user/messaging.h"
#include "user/move_drag.h"
#include "user/thread_queues.h"
#include "user/window_table.h"
#include "user/window_tree.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

constexpr DWORD kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;
// An event that keeps landing on another thread's window is taken where it is after this.
constexpr int kMaxHops = 2;

thread_local KeyboardState syncedKeys{};
thread_local DWORD messagePos = 0;
thread_local DWORD messageTime = 0;

bool isMouse(display::InputKind kind) {
    return kind == display::InputKind::MouseMove || kind == display::InputKind::ButtonDown ||
           kind == display::InputKind::ButtonUp;
}

UINT buttonKey(int button) {
    return button == 1 ? VK_RBUTTON : button == 2 ? VK_MBUTTON : VK_LBUTTON;
}

// The left, right or generic variant of a modifier moves the generic one along.
void setKey(KeyboardState& keys, UINT vk, bool down) {
    auto apply = [&](UINT key) {
        if (down) {
            if ((keys[key] & 0x80) == 0) {
                keys[key] ^= 0x01;
            }
            keys[key] |= 0x80;
        } else {
            keys[key] &= static_cast<BYTE>(~0x80);
        }
    };
    apply(vk & 0xFF);
    switch (vk) {
    case VK_SHIFT:
        apply(VK_LSHIFT);
        break;
    case VK_LSHIFT:
    case VK_RSHIFT:
        apply(VK_SHIFT);
        break;
    case VK_CONTROL:
        apply(VK_LCONTROL);
        break;
    case VK_LCONTROL:
    case VK_RCONTROL:
        apply(VK_CONTROL);
        break;
    case VK_MENU:
        apply(VK_LMENU);
        break;
    case VK_LMENU:
    case VK_RMENU:
        apply(VK_MENU);
        break;
    default:
        break;
    }
}

WPARAM mouseKeys(const KeyboardState& keys) {
    WPARAM flags = 0;
    if ((keys[VK_LBUTTON] & 0x80) != 0) {
        flags |= MK_LBUTTON;
    }
    if ((keys[VK_RBUTTON] & 0x80) != 0) {
        flags |= MK_RBUTTON;
    }
    if ((keys[VK_MBUTTON] & 0x80) != 0) {
        flags |= MK_MBUTTON;
    }
    if ((keys[VK_SHIFT] & 0x80) != 0) {
        flags |= MK_SHIFT;
    }
    if ((keys[VK_CONTROL] & 0x80) != 0) {
        flags |= MK_CONTROL;
    }
    return flags;
}

struct Hit {
    HWND window = nullptr;
    LRESULT code = HTNOWHERE;
};

LRESULT askHitTest(HWND window, POINT screen) {
    return sendTo(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

// The window under the point as the receiving thread sees it, asking each candidate.
Hit hitTestAt(POINT screen) {
    HWND top = nullptr;
    {
        auto guard = windows().lock();
        for (HWND handle : windows().topLevels()) {
            const Window* window = windows().get(handle);
            if (window != nullptr && (window->style & WS_VISIBLE) != 0 &&
                contains(screenRect(*window), screen)) {
                top = handle;
                break;
            }
        }
    }
    if (top == nullptr || !IsWindowEnabled(top)) {
        return Hit{};
    }
    Hit hit{top, askHitTest(top, screen)};
    while (hit.code == HTCLIENT) {
        std::vector<HWND> candidates;
        {
            auto guard = windows().lock();
            const Window* window = windows().get(hit.window);
            if (window == nullptr) {
                return Hit{};
            }
            for (HWND handle : window->children) {
                const Window* child = windows().get(handle);
                if (child != nullptr && (child->style & WS_VISIBLE) != 0 &&
                    contains(screenRect(*child), screen)) {
                    candidates.push_back(handle);
                }
            }
        }
        Hit next{};
        for (HWND candidate : candidates) {
            if (!IsWindowEnabled(candidate)) {
                break; // a disabled child leaves the input to its parent
            }
            const LRESULT code = askHitTest(candidate, screen);
            if (code != HTTRANSPARENT) {
                next = Hit{candidate, code};
                break;
            }
        }
        if (next.window == nullptr) {
            break;
        }
        hit = next;
    }
    return hit;
}

UINT mouseMessage(display::InputKind kind, int button, bool doubleClick, bool client) {
    static constexpr UINT kClientDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT kClientUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static constexpr UINT kClientDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    static constexpr UINT kFrameDown[] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, 0};
    static constexpr UINT kFrameUp[] = {WM_NCLBUTTONUP, WM_NCRBUTTONUP, 0};
    static constexpr UINT kFrameDouble[] = {WM_NCLBUTTONDBLCLK, 0, 0};
    const auto b = static_cast<std::size_t>(button < 0 || button > 2 ? 0 : button);
    switch (kind) {
    case display::InputKind::MouseMove:
        return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    case display::InputKind::ButtonDown:
        if (doubleClick) {
            return client ? kClientDouble[b] : kFrameDouble[b];
        }
        return client ? kClientDown[b] : kFrameDown[b];
    default:
        return client ? kClientUp[b] : kFrameUp[b];
    }
}

bool elsewhere(HWND target, QueuedInput& input) {
    auto window = windows().find(target);
    if (!window || window->threadId() == GetCurrentThreadId()) {
        return false;
    }
    // Not this thread's window after all: it is the owner's to read.
    if (input.hops++ >= kMaxHops) {
        return false;
    }
    window->queue()->pushInput(input);
    return true;
}

std::optional<MSG> cookMouse(QueuedInput& input) {
    if (takeMoveDragInput(input)) {
        return std::nullopt;
    }
    const auto& event = input.event;
    HWND capture = nullptr;
    {
        auto guard = windows().lock();
        auto& state = inputState();
        if (state.capture != nullptr && windows().get(state.capture) != nullptr) {
            capture = state.capture;
        }
    }
    Hit hit = capture != nullptr ? Hit{capture, HTCLIENT} : hitTestAt(event.point);
    if (hit.window == nullptr || hit.code == HTERROR || hit.code == HTNOWHERE) {
        return std::nullopt;
    }
    if (elsewhere(hit.window, input)) {
        return std::nullopt;
    }
    bool doubleClick = false;
    if (event.kind == display::InputKind::ButtonDown) {
        HWND root = GetAncestor(hit.window, GA_ROOT);
        if (root != GetActiveWindow()) {
            const LRESULT answer =
                sendTo(hit.window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                       MAKELPARAM(hit.code, mouseMessage(event.kind, event.button, false,
                                                         hit.code == HTCLIENT)));
            if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
                activate(root, WA_CLICKACTIVE);
            }
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT ||
                !IsWindow(hit.window)) {
                return std::nullopt;
            }
        }
        auto guard = windows().lock();
        auto& state = inputState();
        const Window* window = windows().get(hit.window);
        const bool wantsDouble =
            window != nullptr && (window->windowClass().info.style & CS_DBLCLKS) != 0;
        doubleClick = wantsDouble && state.lastPressWindow == hit.window &&
                      state.lastPressButton == event.button &&
                      input.time - state.lastPressTime <= kDoubleClickTime &&
                      std::abs(event.point.x - state.lastPressPoint.x) <= kDoubleClickDistance &&
                      std::abs(event.point.y - state.lastPressPoint.y) <= kDoubleClickDistance;
        // A double click starts the count again.
        state.lastPressWindow = doubleClick ? nullptr : hit.window;
        state.lastPressButton = event.button;
        state.lastPressTime = input.time;
        state.lastPressPoint = event.point;
    }
    const bool client = hit.code == HTCLIENT;
    const UINT message = mouseMessage(event.kind, event.button, doubleClick, client);
    if (message == 0) {
        return std::nullopt;
    }
    MSG msg{hit.window, message, 0, 0, input.time, event.point};
    if (client) {
        POINT local = event.point;
        ScreenToClient(hit.window, &local);
        msg.wParam = mouseKeys(*input.keys);
        msg.lParam = MAKELPARAM(local.x, local.y);
    } else {
        msg.wParam = static_cast<WPARAM>(hit.code);
        msg.lParam = MAKELPARAM(event.point.x, event.point.y);
    }
    return msg;
}

std::optional<MSG> cookKey(QueuedInput& input) {
    const auto& event = input.event;
    const DWORD tid = GetCurrentThreadId();
    HWND focus = nullptr;
    HWND active = nullptr;
    {
        auto guard = windows().lock();
        auto& threads = inputState().threads;
        auto it = threads.find(tid);
        if (it != threads.end()) {
            focus = windows().get(it->second.focus) != nullptr ? it->second.focus : nullptr;
            active = windows().get(it->second.active) != nullptr ? it->second.active : nullptr;
        }
    }
    HWND target = focus != nullptr ? focus : active;
    if (target == nullptr) {
        return std::nullopt;
    }
    const KeyboardState& keys = *input.keys;
    const bool down = event.kind == display::InputKind::KeyDown;
    const bool alt = (keys[VK_MENU] & 0x80) != 0;
    const bool ctrl = (keys[VK_CONTROL] & 0x80) != 0;
    const UINT vk = event.virtualKey;
    const bool system = focus == nullptr || vk == VK_F10 || (alt && !ctrl) ||
                        (!down && (vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU) && !ctrl);
    bool extended = false;
    const UINT scan = scanCode(vk, extended);
    LPARAM lParam = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (extended) {
        lParam |= LPARAM{1} << 24;
    }
    if (alt) {
        lParam |= LPARAM{1} << 29;
    }
    if (!down || input.repeat) {
        lParam |= LPARAM{1} << 30;
    }
    if (!down) {
        lParam |= LPARAM{1} << 31;
    }
    const UINT message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    POINT cursor{};
    {
        auto guard = windows().lock();
        cursor = inputState().cursor;
    }
    return MSG{target,     message, vk, static_cast<LPARAM>(static_cast<DWORD>(lParam)),
               input.time, cursor};
}

// A wheel turn goes to the window under the pointer, as the desktop does; over no window of
// this process, to the focus window.
std::optional<MSG> cookWheel(QueuedInput& input) {
    HWND target = nullptr;
    {
        auto guard = windows().lock();
        auto& state = inputState();
        if (state.capture != nullptr && windows().get(state.capture) != nullptr) {
            target = state.capture;
        }
    }
    if (target == nullptr) {
        const Hit hit = hitTestAt(input.event.point);
        if (hit.window != nullptr && hit.code != HTERROR && hit.code != HTNOWHERE) {
            target = hit.window;
        }
    }
    if (target != nullptr && elsewhere(target, input)) {
        return std::nullopt;
    }
    if (target == nullptr) {
        target = GetFocus();
    }
    if (target == nullptr) {
        target = GetActiveWindow();
    }
    if (target == nullptr) {
        return std::nullopt;
    }
    const auto& event = input.event;
    return MSG{
        target,
        WM_MOUSEWHEEL,
        MAKEWPARAM(mouseKeys(*input.keys), static_cast<WORD>(static_cast<short>(event.delta))),
        MAKELPARAM(event.point.x, event.point.y),
        input.time,
        event.point};
}

} // namespace

std::optional<MSG> cook(QueuedInput& input) {
    switch (input.event.kind) {
    case display::InputKind::KeyDown:
    case display::InputKind::KeyUp:
        return cookKey(input);
    case display::InputKind::Wheel:
        return cookWheel(input);
    default:
        return cookMouse(input);
    }
}

void inputTaken(const QueuedInput& input) {
    if (input.keys) {
        syncedKeys = *input.keys;
    }
    messagePos = static_cast<DWORD>(MAKELONG(input.message.pt.x, input.message.pt.y));
    messageTime = input.time;
}

} // namespace platform::user

namespace platform::display {

bool deliverInput(const InputEvent& event) {
    using namespace platform::user;
    std::shared_ptr<MessageQueue> queue;
    QueuedInput input;
    input.event = event;
    input.time = GetTickCount();
    {
        auto guard = windows().lock();
        auto& state = inputState();
        if (isMouse(event.kind)) {
            state.cursor = event.point;
        } else {
            input.event.point = state.cursor;
        }
        if (event.kind == InputKind::ButtonDown || event.kind == InputKind::ButtonUp) {
            setKey(state.keys, buttonKey(event.button), event.kind == InputKind::ButtonDown);
        } else if (event.kind == InputKind::KeyDown || event.kind == InputKind::KeyUp) {
            input.repeat = event.kind == InputKind::KeyDown &&
                           (state.keys[event.virtualKey & 0xFF] & 0x80) != 0;
            setKey(state.keys, event.virtualKey, event.kind == InputKind::KeyDown);
        }
        input.keys = std::make_shared<const KeyboardState>(state.keys);
    }
    if (event.kind == InputKind::KeyDown &&
        takeHotKey(event.virtualKey & 0xFF, *input.keys, input.repeat)) {
        return true;
    }
    HWND target = nullptr;
    if (isMouse(event.kind) || event.kind == InputKind::Wheel) {
        {
            auto guard = windows().lock();
            auto& state = inputState();
            if (state.capture != nullptr && windows().get(state.capture) != nullptr) {
                target = state.capture;
            }
        }
        if (target == nullptr) {
            target = windowAt(input.event.point);
        }
        // A wheel turn over no window of this process goes to the foreground's thread.
        if (target == nullptr && event.kind == InputKind::Wheel) {
            target = GetForegroundWindow();
        }
    } else {
        target = GetForegroundWindow();
    }
    auto window = target != nullptr ? windows().find(target) : nullptr;
    if (!window) {
        return false;
    }
    return window->queue()->pushInput(std::move(input));
}

bool deliverCloseRequest(HWND window) {
    return PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
}

void deliverDeactivation(HWND handle) {
    auto window = user::windows().find(handle);
    if (!window) {
        return;
    }
    user::runOnThread(*window, [handle]() -> LRESULT {
        if (GetActiveWindow() == handle) {
            user::activate(nullptr, WA_INACTIVE);
        }
        return 0;
    });
}

} // namespace platform::display

extern "C" {

PLATFORM_API short GetKeyState(int virtualKey) {
    const BYTE state = platform::user::syncedKeys[static_cast<std::size_t>(virtualKey & 0xFF)];
    return static_cast<short>(((state & 0x80) != 0 ? 0x8000 : 0) | (state & 0x01));
}

PLATFORM_API short GetAsyncKeyState(int virtualKey) {
    using namespace platform::user;
    auto guard = windows().lock();
    const BYTE state = inputState().keys[static_cast<std::size_t>(virtualKey & 0xFF)];
    return static_cast<short>((state & 0x80) != 0 ? 0x8000 : 0);
}

PLATFORM_API BOOL GetCursorPos(LPPOINT point) {
    using namespace platform::user;
    if (point == nullptr) {
        return FALSE;
    }
    auto guard = windows().lock();
    *point = inputState().cursor;
    return TRUE;
}

PLATFORM_API DWORD GetMessagePos() {
    return platform::user::messagePos;
}

PLATFORM_API LONG GetMessageTime() {
    return static_cast<LONG>(platform::user::messageTime);
}
}
