// "BUTTON": push buttons, check boxes, radio buttons and group boxes. A click (mouse press and
// release inside, the space bar, or BM_CLICK) checks what checks itself and reports BN_CLICKED.
#include "access/changes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_support.h"
#include "user/controls/controls.h"
#include "user/controls/siblings.h"
#include "user/controls/window_states.h"

namespace platform::controls {
namespace {

struct Button {
    UINT check = BST_UNCHECKED;
    bool pushed = false; // shown pressed
    bool focused = false;
    bool mouseDown = false;
    bool spaceDown = false;
};

DWORD typeOf(HWND window) {
    return styleOf(window) & BS_TYPEMASK;
}

bool isRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool isCheckBox(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

bool isPushButton(DWORD type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void setPushed(HWND window, Button& button, bool pushed) {
    if (button.pushed != pushed) {
        button.pushed = pushed;
        InvalidateRect(window, nullptr, FALSE);
    }
}

// A checked radio button is the tab stop of its group; the unchecked ones are not.
void setCheck(HWND window, Button& button, UINT check) {
    const DWORD type = typeOf(window);
    if (!isRadio(type) && !isCheckBox(type)) {
        return;
    }
    if (isRadio(type)) {
        const DWORD style = styleOf(window);
        const DWORD wanted = check != BST_UNCHECKED ? style | WS_TABSTOP : style & ~WS_TABSTOP;
        if (wanted != style) {
            SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(wanted));
        }
    }
    if (button.check != check) {
        button.check = check;
        InvalidateRect(window, nullptr, FALSE);
        access::notify(window, access::Change::State);
    }
}

void clearOtherAutoRadios(HWND window) {
    for (HWND member : groupOf(window)) {
        if (member != window && (styleOf(member) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            SendMessageA(member, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

void click(HWND window, Button& button) {
    switch (typeOf(window)) {
    case BS_AUTOCHECKBOX:
        setCheck(window, button, button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        setCheck(window, button, (button.check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        setCheck(window, button, BST_CHECKED);
        clearOtherAutoRadios(window);
        break;
    default:
        break;
    }
    commandToParent(window, BN_CLICKED);
}

void releaseMouse(HWND window, Button& button) {
    button.mouseDown = false;
    if (GetCapture() == window) {
        ReleaseCapture();
    }
}

void paint(HWND window, const Button& button) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    const DWORD style = styleOf(window);
    const HBRUSH brush = askParentForBrush(
        window, dc, isPushButton(style & BS_TYPEMASK) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    const UINT state =
        button.check | (button.pushed ? BST_PUSHED : 0) | (button.focused ? BST_FOCUS : 0);
    drawButton(
        dc, clientRectOf(window),
        ButtonLook{style, state, IsWindowEnabled(window) != FALSE, windowText(window), brush});
    EndPaint(window, &ps);
}

LRESULT buttonMessage(HWND window, Button& button, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD type = typeOf(window);
    switch (message) {
    case BM_GETCHECK:
        return button.check;
    case BM_SETCHECK:
        setCheck(window, button, static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        return button.check | (button.pushed ? BST_PUSHED : 0) | (button.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPushed(window, button, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetWindowLongA(window, GWL_STYLE,
                       static_cast<LONG>((styleOf(window) & ~BS_TYPEMASK) |
                                         (static_cast<DWORD>(wParam) & BS_TYPEMASK)));
        if (lParam != 0) {
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case BM_CLICK:
        // As a press and release of the mouse inside the button.
        if (type != BS_GROUPBOX && IsWindowEnabled(window)) {
            SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageA(window, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    case WM_GETDLGCODE:
        if (type == BS_GROUPBOX) {
            return DLGC_STATIC;
        }
        if (isRadio(type)) {
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        }
        if (isPushButton(type)) {
            return DLGC_BUTTON |
                   (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        }
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        if (type == BS_GROUPBOX) {
            return HTTRANSPARENT; // clicks reach the controls framed by it
        }
        break;
    case WM_LBUTTONDBLCLK:
        // A second click soon after the first: plain radio buttons and buttons that notify
        // report it as such; the others take it as another click.
        if (type == BS_RADIOBUTTON || (styleOf(window) & BS_NOTIFY) != 0) {
            commandToParent(window, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX) {
            return 0;
        }
        if (GetFocus() != window) {
            SetFocus(window);
        }
        SetCapture(window);
        button.mouseDown = true;
        setPushed(window, button, true);
        return 0;
    case WM_MOUSEMOVE:
        if (button.mouseDown) {
            const RECT client = clientRectOf(window);
            setPushed(window, button, PtInRect(&client, pointOf(lParam)) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (button.mouseDown) {
            const bool inside = button.pushed;
            releaseMouse(window, button);
            setPushed(window, button, false);
            if (inside) {
                click(window, button);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (button.mouseDown && reinterpret_cast<HWND>(lParam) != window) {
            button.mouseDown = false;
            setPushed(window, button, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX) {
            if (!button.spaceDown) {
                button.spaceDown = true;
                setPushed(window, button, true);
            }
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && button.spaceDown) {
            button.spaceDown = false;
            const bool wasPushed = button.pushed;
            setPushed(window, button, false);
            if (wasPushed) {
                click(window, button);
            }
            return 0;
        }
        break;
    case WM_SETFOCUS:
        button.focused = true;
        InvalidateRect(window, nullptr, FALSE);
        if ((styleOf(window) & BS_NOTIFY) != 0) {
            commandToParent(window, BN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        button.focused = false;
        button.spaceDown = false;
        if (button.mouseDown) {
            releaseMouse(window, button);
        }
        setPushed(window, button, false);
        InvalidateRect(window, nullptr, FALSE);
        if ((styleOf(window) & BS_NOTIFY) != 0) {
            commandToParent(window, BN_KILLFOCUS);
        }
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_PAINT:
        paint(window, button);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

WNDPROC buttonProcedure() {
    return &statefulProcedure<Button, buttonMessage>;
}

} // namespace platform::controls
