#include "user/move_drag.h"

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

} // namespace platform::user
