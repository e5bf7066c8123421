// "STATIC": text or an icon that asks its parent for colours when it paints
// (WM_CTLCOLORSTATIC); the brush answered is what its background is painted with.
#include "user/controls/control_drawing.h"
#include "user/controls/control_support.h"
#include "user/controls/controls.h"
#include "user/controls/window_states.h"

namespace platform::controls {
namespace {

struct Static {
    HICON icon = nullptr;
};

void paint(HWND window, const Static& control) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    const HBRUSH brush = askParentForBrush(window, dc, WM_CTLCOLORSTATIC);
    drawStatic(dc, clientRectOf(window),
               StaticLook{styleOf(window), IsWindowEnabled(window) != FALSE, windowText(window),
                          control.icon, brush});
    EndPaint(window, &ps);
}

LRESULT staticMessage(HWND window, Static& control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case STM_SETICON: {
        const HICON previous = control.icon;
        control.icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(window, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(control.icon);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Without SS_NOTIFY a static lets clicks through to what lies beneath.
        return (styleOf(window) & SS_NOTIFY) != 0 ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if ((styleOf(window) & SS_NOTIFY) != 0) {
            commandToParent(window, 0); // STN_CLICKED
        }
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_PAINT:
        paint(window, control);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

WNDPROC staticProcedure() {
    return &statefulProcedure<Static, staticMessage>;
}

} // namespace platform::controls
