// Input injection for tests: each call hands the display backend one device event, as a real
// display would.
#include "platform/input.h"

#include "display/backend.h"
#include "user/input_state.h"
#include "user/menus.h"
#include "user/window_table.h"

namespace platform::input {
namespace {

bool send(display::InputKind kind, POINT point = {}, int button = 0, int delta = 0,
          UINT virtualKey = 0) {
    display::InputEvent event;
    event.kind = kind;
    event.point = point;
    event.button = button;
    event.delta = delta;
    event.virtualKey = virtualKey;
    return display::backend().input(event);
}

int number(Button button) {
    return button == Button::Right ? 1 : button == Button::Middle ? 2 : 0;
}

} // namespace

bool mouseMove(int x, int y) {
    return send(display::InputKind::MouseMove, POINT{x, y});
}

bool mouseButton(Button button, bool down) {
    return send(down ? display::InputKind::ButtonDown : display::InputKind::ButtonUp, cursor(),
                number(button));
}

bool click(int x, int y, Button button) {
    mouseMove(x, y);
    const bool pressed = mouseButton(button, true);
    const bool released = mouseButton(button, false);
    return pressed && released;
}

bool mouseWheel(int delta) {
    return send(display::InputKind::Wheel, cursor(), 0, delta);
}

bool keyDown(UINT virtualKey) {
    return send(display::InputKind::KeyDown, {}, 0, 0, virtualKey);
}

bool keyUp(UINT virtualKey) {
    return send(display::InputKind::KeyUp, {}, 0, 0, virtualKey);
}

bool pressKey(UINT virtualKey, unsigned modifiers) {
    static constexpr std::pair<unsigned, UINT> kModifiers[] = {
        {Ctrl, VK_CONTROL}, {Alt, VK_MENU}, {Shift, VK_SHIFT}};
    for (const auto& [bit, key] : kModifiers) {
        if ((modifiers & bit) != 0) {
            keyDown(key);
        }
    }
    const bool down = keyDown(virtualKey);
    const bool up = keyUp(virtualKey);
    for (auto it = std::rbegin(kModifiers); it != std::rend(kModifiers); ++it) {
        if ((modifiers & it->first) != 0) {
            keyUp(it->second);
        }
    }
    return down && up;
}

bool requestClose(HWND window) {
    return display::deliverCloseRequest(window);
}

bool chooseSystemMenuItem(HWND window, UINT command) {
    HMENU menu = nullptr;
    {
        auto guard = user::windows().lock();
        const user::Window* found = user::windows().get(window);
        if (found == nullptr) {
            return false;
        }
        menu = found->systemMenu != nullptr ? found->systemMenu : nullptr;
    }
    if (menu == nullptr) {
        menu = GetSystemMenu(window, FALSE);
    }
    auto items = user::menus().items(menu);
    if (!items) {
        return false;
    }
    for (const auto& item : *items) {
        if ((item.flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED)) == 0 &&
            item.id == command) {
            return PostMessageA(window, WM_SYSCOMMAND, command, 0) != FALSE;
        }
    }
    return false;
}

POINT cursor() {
    POINT point{};
    GetCursorPos(&point);
    return point;
}

void reset() {
    auto guard = user::windows().lock();
    auto& state = user::inputState();
    state.keys = user::KeyboardState{};
    state.cursor = POINT{};
    state.lastPressWindow = nullptr;
    state.lastPressButton = -1;
    state.moving = nullptr;
}

} // namespace platform::input
