// Key translation: the characters of a US keyboard layout, with Shift, Caps Lock and Ctrl.
#include <cstring>

#include "user/input_router.h"
#include "win/user.h"

namespace platform::user {
namespace {

bool down(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}
bool toggled(int vk) {
    return (GetKeyState(vk) & 0x0001) != 0;
}

// The character a key makes, or 0 for none.
int characterOf(UINT vk, bool shift, bool capsLock, bool ctrl) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) {
            return static_cast<int>(vk - 'A' + 1);
        }
        return (shift != capsLock) ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    }
    if (ctrl) {
        switch (vk) {
        case VK_RETURN:
            return '\n';
        case VK_BACK:
            return 0x7F;
        case VK_ESCAPE:
        case VK_OEM_4:
            return 0x1B;
        default:
            return 0;
        }
    }
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : static_cast<int>(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return static_cast<int>('0' + (vk - VK_NUMPAD0));
    }
    struct Pair {
        UINT vk;
        char plain;
        char shifted;
    };
    static constexpr Pair kKeys[] = {
        {VK_SPACE, ' ', ' '},     {VK_RETURN, '\r', '\r'},  {VK_ESCAPE, 0x1B, 0x1B},
        {VK_TAB, '\t', '\t'},     {VK_BACK, 0x08, 0x08},    {VK_MULTIPLY, '*', '*'},
        {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
        {VK_DIVIDE, '/', '/'},    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},
        {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
        {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
        {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
    };
    for (const auto& key : kKeys) {
        if (key.vk == vk) {
            return shift ? key.shifted : key.plain;
        }
    }
    return 0;
}

} // namespace

UINT scanCode(UINT vk, bool& extended) {
    extended = false;
    if (vk >= 'A' && vk <= 'Z') {
        static const char rows[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
        static constexpr UINT codes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                         33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
        return codes[std::strchr(rows, static_cast<int>(vk)) - rows];
    }
    if (vk >= '1' && vk <= '9') {
        return 2 + (vk - '1');
    }
    if (vk >= VK_F1 && vk <= VK_F10) {
        return 59 + (vk - VK_F1);
    }
    struct Code {
        UINT vk;
        UINT scan;
        bool extended;
    };
    static constexpr Code kCodes[] = {
        {'0', 11, false},          {VK_ESCAPE, 1, false},      {VK_OEM_MINUS, 12, false},
        {VK_OEM_PLUS, 13, false},  {VK_BACK, 14, false},       {VK_TAB, 15, false},
        {VK_OEM_4, 26, false},     {VK_OEM_6, 27, false},      {VK_RETURN, 28, false},
        {VK_CONTROL, 29, false},   {VK_LCONTROL, 29, false},   {VK_RCONTROL, 29, true},
        {VK_OEM_1, 39, false},     {VK_OEM_7, 40, false},      {VK_OEM_3, 41, false},
        {VK_SHIFT, 42, false},     {VK_LSHIFT, 42, false},     {VK_OEM_5, 43, false},
        {VK_OEM_COMMA, 51, false}, {VK_OEM_PERIOD, 52, false}, {VK_OEM_2, 53, false},
        {VK_RSHIFT, 54, false},    {VK_MULTIPLY, 55, false},   {VK_MENU, 56, false},
        {VK_LMENU, 56, false},     {VK_RMENU, 56, true},       {VK_SPACE, 57, false},
        {VK_CAPITAL, 58, false},   {VK_NUMLOCK, 69, false},    {VK_SCROLL, 70, false},
        {VK_HOME, 71, true},       {VK_UP, 72, true},          {VK_PRIOR, 73, true},
        {VK_LEFT, 75, true},       {VK_RIGHT, 77, true},       {VK_END, 79, true},
        {VK_DOWN, 80, true},       {VK_NEXT, 81, true},        {VK_INSERT, 82, true},
        {VK_DELETE, 83, true},     {VK_F11, 87, false},        {VK_F12, 88, false},
        {VK_DIVIDE, 53, true},
    };
    for (const auto& code : kCodes) {
        if (code.vk == vk) {
            extended = code.extended;
            return code.scan;
        }
    }
    return 0;
}

} // namespace platform::user

// WM_CHAR (WM_SYSCHAR with Alt) is posted after the key message, so it comes next.
extern "C" PLATFORM_API BOOL TranslateMessage(const MSG* msg) {
    using namespace platform::user;
    if (msg == nullptr) {
        return FALSE;
    }
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const bool alt = (msg->lParam & (1 << 29)) != 0;
        const int ch = characterOf(static_cast<UINT>(msg->wParam), down(VK_SHIFT),
                                   toggled(VK_CAPITAL), down(VK_CONTROL) && !alt);
        if (ch != 0) {
            const UINT message = msg->message == WM_SYSKEYDOWN && alt ? WM_SYSCHAR : WM_CHAR;
            PostMessageA(msg->hwnd, message, static_cast<WPARAM>(ch), msg->lParam);
        }
        return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}
