// What every window answers by default.
#include <algorithm>
#include <cstring>
#include <utility>

#include "user/geometry.h"
#include "user/messaging.h"
#include "user/move_drag.h"
#include "user/placement.h"
#include "user/popup_menu.h"
#include "user/top_level.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

LRESULT setText(HWND handle, LPCSTR text) {
    auto guard = windows().lock();
    Window* window = windows().get(handle);
    if (window == nullptr) {
        return FALSE;
    }
    window->title = text != nullptr ? text : "";
    announce(*window);
    return TRUE;
}

LRESULT getText(HWND handle, WPARAM size, LPSTR buffer) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr || buffer == nullptr || size == 0) {
        return 0;
    }
    const std::size_t n = std::min(window->title.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, window->title.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT textLength(HWND handle) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    return window == nullptr ? 0 : static_cast<LRESULT>(window->title.size());
}

LRESULT hitTestAt(HWND handle, LPARAM lParam) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        return HTNOWHERE;
    }
    return hitTest(*window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

LRESULT setIcon(HWND handle, WPARAM which, HICON icon) {
    auto guard = windows().lock();
    Window* window = windows().get(handle);
    if (window == nullptr) {
        return 0;
    }
    HICON& slot = which == ICON_BIG ? window->bigIcon : window->smallIcon;
    HICON old = std::exchange(slot, icon);
    announce(*window);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT getIcon(HWND handle, WPARAM which) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (which) {
    case ICON_BIG:
        return reinterpret_cast<LRESULT>(window->bigIcon);
    case ICON_SMALL:
        return reinterpret_cast<LRESULT>(window->smallIcon);
    case ICON_SMALL2:
        // The small icon, else the class's, else the big one.
        return reinterpret_cast<LRESULT>(window->smallIcon != nullptr ? window->smallIcon
                                         : window->windowClass().smallIcon != nullptr
                                             ? window->windowClass().smallIcon
                                             : window->bigIcon);
    default:
        return 0;
    }
}

// WM_MOVE and WM_SIZE follow every change of place or size.
void reportPlace(HWND handle, const WINDOWPOS& pos) {
    RECT client{};
    POINT origin{};
    WPARAM kind = SIZE_RESTORED;
    {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        if (window == nullptr) {
            return;
        }
        client = clientRect(*window);
        origin = clientOrigin(*window);
        if (const Window* parent = windows().get(window->parent)) {
            const POINT base = clientOrigin(*parent);
            origin = POINT{origin.x - base.x, origin.y - base.y};
        }
        kind = (window->style & WS_MINIMIZE) != 0   ? SIZE_MINIMIZED
               : (window->style & WS_MAXIMIZE) != 0 ? SIZE_MAXIMIZED
                                                    : SIZE_RESTORED;
    }
    if ((pos.flags & SWP_NOSIZE) == 0) {
        SendMessageA(handle, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
    }
    if ((pos.flags & SWP_NOMOVE) == 0) {
        SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
}

HWND parentOf(HWND handle) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    return window == nullptr ? nullptr : window->parent;
}

HWND rootWindow(HWND handle) {
    auto guard = windows().lock();
    const Window* window = windows().get(handle);
    return window == nullptr ? nullptr : rootOf(*window)->handle();
}

// Fills the client area with the class brush; false without one.
bool eraseBackground(HWND handle, HDC dc) {
    HBRUSH brush = nullptr;
    RECT client{};
    {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        if (window == nullptr || window->windowClass().info.hbrBackground == nullptr) {
            return false;
        }
        brush = window->windowClass().info.hbrBackground;
        client = clientRect(*window);
    }
    FillRect(dc, &client, brush);
    return true;
}

void setCloseBoxPressed(HWND handle, bool pressed) {
    auto guard = windows().lock();
    if (Window* window = windows().get(handle)) {
        window->closeBoxPressed = pressed;
    }
}

bool takeCloseBoxPressed(HWND handle) {
    auto guard = windows().lock();
    Window* window = windows().get(handle);
    return window != nullptr && std::exchange(window->closeBoxPressed, false);
}

} // namespace
} // namespace platform::user

extern "C" PLATFORM_API LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    using namespace platform::user;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETTEXT:
        return setText(window, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return getText(window, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return textLength(window);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        // Without a class brush the background is left to the painter.
        return eraseBackground(window, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_WINDOWPOSCHANGED:
        reportPlace(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            SetFocus(window);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        // A child asks its parent first; an answer of 0 means the parent has no opinion.
        if (HWND parent = parentOf(window)) {
            if (LRESULT answer = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam)) {
                return answer;
            }
        }
        return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0 ? MA_NOACTIVATE
                                                                             : MA_ACTIVATE;
    case WM_MOUSEWHEEL:
        // Unhandled wheel turns go up to the parent.
        if (HWND parent = parentOf(window)) {
            return SendMessageA(parent, message, wParam, lParam);
        }
        return 0;
    case WM_NCHITTEST:
        return hitTestAt(window, lParam);
    case WM_NCLBUTTONDOWN:
        setCloseBoxPressed(window, wParam == HTCLOSE);
        if (wParam == HTCAPTION) {
            SendMessageA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        } else if (wParam == HTSYSMENU) {
            SendMessageA(window, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
        }
        return 0;
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION || wParam == HTSYSMENU) {
            SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lParam);
        }
        return 0;
    case WM_CONTEXTMENU:
        // A child leaves it to its parent; on a caption it opens the system menu.
        if (HWND parent = parentOf(window)) {
            return SendMessageA(parent, message, wParam, lParam);
        }
        if (const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, lParam);
            hit == HTCAPTION || hit == HTSYSMENU) {
            showSystemMenu(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
        }
        return 0;
    case WM_SYSCHAR:
        if (wParam == VK_SPACE) {
            SendMessageA(rootWindow(window), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
        }
        return 0;
    case WM_NCLBUTTONUP:
        // The close box acts on release over it, after a press on it.
        if (takeCloseBoxPressed(window) && wParam == HTCLOSE) {
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1 << 29)) != 0) {
            SendMessageA(rootWindow(window), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        case SC_KEYMENU:
            if (lParam == VK_SPACE) {
                showSystemMenu(window, std::nullopt, true);
            }
            break;
        case SC_MOUSEMENU:
            showSystemMenu(window, std::nullopt, false);
            break;
        case SC_MOVE:
            if ((wParam & 0x0F) == HTCAPTION) {
                beginMoveDrag(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            } else {
                keyboardMove(window);
            }
            break;
        default:
            break;
        }
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == window) {
            ReleaseCapture();
        }
        return 0;
    case WM_SETICON:
        return setIcon(window, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return getIcon(window, wParam);
    case WM_QUERYDRAGICON:
        return getIcon(window, ICON_BIG);
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
    case WM_POWERBROADCAST:
        return TRUE;
    case WM_NCACTIVATE:
        return TRUE;
    default:
        return 0;
    }
}
