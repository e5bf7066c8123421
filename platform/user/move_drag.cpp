#include "user/move_drag.h"

#include "display/backend.h"
#include "user/input_state.h"
#include "user/saturating.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {

bool beginMoveDrag(HWND handle, POINT pointer) {
    if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
        return false; // the press is over already: nothing would end the move
    }
    {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        if (window == nullptr || (window->style & WS_CHILD) != 0 ||
            (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0 ||
            window->threadId() != GetCurrentThreadId()) {
            return false;
        }
    }
    // A window manager moves the window its own way (snapping, work area); it has the pointer
    // from here and will not say when the button goes up.
    if (display::backend().beginWindowMove(handle, pointer, false)) {
        return true;
    }
    {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        if (window == nullptr) {
            return false;
        }
        auto& state = inputState();
        state.moving = handle;
        state.moveStartPointer = pointer;
        state.moveStartWindow = POINT{window->rect.left, window->rect.top};
        state.moveLast = state.moveStartWindow;
    }
    SetCapture(handle);
    return true;
}

bool takeMoveDragInput(const QueuedInput& input) {
    HWND moving = nullptr;
    POINT to{};
    bool place = false;
    bool end = false;
    {
        auto guard = windows().lock();
        auto& state = inputState();
        if (state.moving == nullptr) {
            return false;
        }
        const Window* window = windows().get(state.moving);
        // Losing the capture (another SetCapture, a disabled or hidden window) ends the move.
        if (window == nullptr || state.capture != state.moving) {
            state.moving = nullptr;
            return false;
        }
        if (window->threadId() != GetCurrentThreadId()) {
            return false; // routed on to the owner's thread as captured input
        }
        moving = state.moving;
        const auto& event = input.event;
        switch (event.kind) {
        case display::InputKind::MouseMove:
            to = POINT{saturate(std::int64_t{state.moveStartWindow.x} + event.point.x -
                                state.moveStartPointer.x),
                       saturate(std::int64_t{state.moveStartWindow.y} + event.point.y -
                                state.moveStartPointer.y)};
            place = to.x != state.moveLast.x || to.y != state.moveLast.y;
            state.moveLast = to;
            break;
        case display::InputKind::ButtonUp:
            end = event.button == 0;
            if (end) {
                state.moving = nullptr;
            }
            break;
        case display::InputKind::ButtonDown:
            break; // other buttons do nothing while moving
        default:
            return false; // keys and the wheel go their usual way
        }
    }
    if (place) {
        SetWindowPos(moving, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (end && GetCapture() == moving) {
        ReleaseCapture();
    }
    return true;
}

void keyboardMove(HWND window) {
    if (!IsWindow(window) || display::backend().beginWindowMove(window, POINT{}, true)) {
        return;
    }
    constexpr int kStep = 8;
    RECT start{};
    GetWindowRect(window, &start);
    POINT at{start.left, start.top};
    auto placeAt = [&](POINT to) {
        SetWindowPos(window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    MSG msg{};
    while (IsWindow(window)) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));
            }
            return;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
            case VK_LEFT:
                at.x -= kStep;
                break;
            case VK_RIGHT:
                at.x += kStep;
                break;
            case VK_UP:
                at.y -= kStep;
                break;
            case VK_DOWN:
                at.y += kStep;
                break;
            case VK_RETURN:
                return;
            case VK_ESCAPE:
                placeAt(POINT{start.left, start.top});
                return;
            default:
                continue;
            }
            placeAt(at);
            continue;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            continue; // the keys are the move's while it lasts
        }
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
            msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN) {
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace platform::user
