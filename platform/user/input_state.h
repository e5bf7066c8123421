// Who has the keyboard and the mouse: per thread the focus and the active window, for the
// process the foreground window, the capture, the keys as they are now and the pointer.
// Guarded by the window manager's lock.
#pragma once

#include <map>

#include "user/queued_input.h"
#include "win/user.h"

namespace platform::user {

struct ThreadInput {
    HWND focus = nullptr;
    HWND active = nullptr;
};

struct InputState {
    std::map<DWORD, ThreadInput> threads;
    HWND foreground = nullptr;
    HWND capture = nullptr;
    DWORD captureThread = 0;
    KeyboardState keys{};
    POINT cursor{};
    // The last press, for telling double clicks.
    HWND lastPressWindow = nullptr;
    int lastPressButton = -1;
    DWORD lastPressTime = 0;
    POINT lastPressPoint{};
    // A top-level window being moved by its caption: where the pointer and the window were
    // when the press began, and where the window was last put.
    HWND moving = nullptr;
    POINT moveStartPointer{};
    POINT moveStartWindow{};
    POINT moveLast{};
};

InputState& inputState();

} // namespace platform::user
