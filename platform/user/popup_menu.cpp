#include "user/popup_menu.h"

#include <algorithm>
#include <vector>

#include "user/geometry.h"
#include "user/menu_tracker.h"
#include "user/menus.h"
#include "user/window_table.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

constexpr int kBorder = 3;      // the raised edge and a pixel of face inside it
constexpr int kTextIndent = 18; // room before the text, where a check mark would go
constexpr int kTextEnd = 18;    // room after the text or the accelerator
constexpr int kAcceleratorGap = 20;
constexpr int kRowPadding = 6;
constexpr int kSeparatorHeight = 8;

struct MenuLayout {
    SIZE size{};
    std::vector<RECT> rows; // client coordinates, one per line
};

struct OpenMenu {
    MenuTracker tracker;
    MenuLayout layout;
};

SIZE textSize(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

MenuLayout layOut(HWND window, const std::vector<MenuLine>& lines) {
    MenuLayout layout;
    HDC dc = GetDC(window);
    int labels = 0;
    int accelerators = 0;
    int rowHeight = 0;
    for (const MenuLine& line : lines) {
        const SIZE label = textSize(dc, line.label.empty() ? std::string("M") : line.label);
        labels = std::max(labels, static_cast<int>(label.cx));
        rowHeight = std::max(rowHeight, static_cast<int>(label.cy) + kRowPadding);
        if (!line.accelerator.empty()) {
            accelerators =
                std::max(accelerators, static_cast<int>(textSize(dc, line.accelerator).cx));
        }
    }
    ReleaseDC(window, dc);
    const int inner =
        kTextIndent + labels + (accelerators > 0 ? kAcceleratorGap : 0) + accelerators + kTextEnd;
    int top = kBorder;
    for (const MenuLine& line : lines) {
        const int height = line.separator ? kSeparatorHeight : rowHeight;
        layout.rows.push_back(RECT{kBorder, top, kBorder + inner, top + height});
        top += height;
    }
    layout.size = SIZE{inner + 2 * kBorder, top + kBorder};
    return layout;
}

std::optional<std::size_t> lineAt(const MenuLayout& layout, POINT client) {
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        if (PtInRect(&layout.rows[i], client)) {
            return i;
        }
    }
    return std::nullopt;
}

void fill(HDC dc, const RECT& rect, int colour) {
    FillRect(dc, &rect, GetSysColorBrush(colour));
}

// The classic raised edge: light outside top and left, dark outside bottom and right.
void raisedEdge(HDC dc, const RECT& r) {
    fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_3DLIGHT);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_3DLIGHT);
    fill(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.top + 2}, COLOR_BTNHIGHLIGHT);
    fill(dc, RECT{r.left + 1, r.top + 1, r.left + 2, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, COLOR_3DDKSHADOW);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, COLOR_3DDKSHADOW);
    fill(dc, RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
    fill(dc, RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
}

void paintMenu(HWND window, HDC dc, const OpenMenu& menu) {
    RECT client{};
    GetClientRect(window, &client);
    fill(dc, client, COLOR_MENU);
    raisedEdge(dc, client);
    SetBkMode(dc, TRANSPARENT);
    const auto& lines = menu.tracker.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MenuLine& line = lines[i];
        const RECT& row = menu.layout.rows[i];
        if (line.separator) {
            const int middle = (row.top + row.bottom) / 2;
            fill(dc, RECT{row.left + 1, middle - 1, row.right - 1, middle}, COLOR_BTNSHADOW);
            fill(dc, RECT{row.left + 1, middle, row.right - 1, middle + 1}, COLOR_BTNHIGHLIGHT);
            continue;
        }
        const bool selected = menu.tracker.selected() == i;
        if (selected) {
            fill(dc, row, COLOR_HIGHLIGHT);
        }
        SetTextColor(dc, GetSysColor(!line.enabled ? COLOR_GRAYTEXT
                                     : selected    ? COLOR_HIGHLIGHTTEXT
                                                   : COLOR_MENUTEXT));
        RECT text{row.left + kTextIndent, row.top, row.right - kTextEnd, row.bottom};
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        DrawTextA(dc, line.label.c_str(), static_cast<int>(line.label.size()), &text,
                  format | DT_LEFT);
        if (!line.accelerator.empty()) {
            DrawTextA(dc, line.accelerator.c_str(), static_cast<int>(line.accelerator.size()),
                      &text, format | DT_RIGHT);
        }
    }
}

OpenMenu* openMenuOf(HWND window) {
    return reinterpret_cast<OpenMenu*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK menuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (const OpenMenu* menu = openMenuOf(window)) {
            paintMenu(window, dc, *menu);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // Someone else took the mouse: the menu closes, and its loop must wake to see it.
        if (OpenMenu* menu = openMenuOf(window)) {
            menu->tracker.cancel();
            PostMessageA(window, WM_NULL, 0, 0);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Where the menu goes: at the point as the flags align it, then moved or flipped to stay on
// the screen.
POINT placeMenu(POINT at, SIZE size, UINT flags) {
    int x = at.x;
    int y = at.y;
    if ((flags & TPM_RIGHTALIGN) != 0) {
        x -= size.cx;
    } else if ((flags & TPM_CENTERALIGN) != 0) {
        x -= size.cx / 2;
    }
    if ((flags & TPM_BOTTOMALIGN) != 0) {
        y -= size.cy;
    } else if ((flags & TPM_VCENTERALIGN) != 0) {
        y -= size.cy / 2;
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (x + size.cx > screenWidth) {
        x = screenWidth - size.cx;
    }
    if (y + size.cy > screenHeight) {
        // Above the point rather than over it.
        y = std::max(0, static_cast<int>(at.y - size.cy));
    }
    return POINT{std::max(0, x), std::max(0, y)};
}

bool isKeyMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool isMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP);
}

void takeMouse(OpenMenu& menu, const MSG& msg, UINT flags) {
    const POINT client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    const auto line = lineAt(menu.layout, client);
    const RECT whole{0, 0, menu.layout.size.cx, menu.layout.size.cy};
    const bool rightChooses = (flags & TPM_RIGHTBUTTON) != 0;
    switch (msg.message) {
    case WM_MOUSEMOVE:
        menu.tracker.pointerAt(line);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
        menu.tracker.buttonDown(PtInRect(&whole, client) != FALSE, line);
        break;
    case WM_LBUTTONUP:
        menu.tracker.buttonUp(line);
        break;
    case WM_RBUTTONUP:
        if (rightChooses) {
            menu.tracker.buttonUp(line);
        }
        break;
    default:
        break;
    }
}

} // namespace

WNDPROC menuWindowProcedure() {
    return &menuProc;
}

UINT trackPopupMenu(HMENU handle, UINT flags, POINT at, HWND owner, bool fromKeyboard) {
    const auto items = menus().items(handle);
    if (!items || items->empty() || !IsWindow(owner)) {
        return 0;
    }
    OpenMenu menu{MenuTracker(menuLines(*items), fromKeyboard), {}};
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMenuClass,
                                  "", WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        return 0;
    }
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&menu));
    menu.layout = layOut(window, menu.tracker.lines());
    const POINT place = placeMenu(at, menu.layout.size, flags);
    SetWindowPos(window, HWND_TOPMOST, place.x, place.y, menu.layout.size.cx, menu.layout.size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetCapture(window);
    while (menu.tracker.state() == MenuTracker::State::Open) {
        if (GetCapture() != window || !IsWindow(owner)) {
            menu.tracker.cancel();
            break;
        }
        MSG msg{};
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            }
            menu.tracker.cancel();
            break;
        }
        const auto before = menu.tracker.selected();
        if (isKeyMessage(msg.message)) {
            // Keys belong to the menu while it is open; only presses act.
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                menu.tracker.key(static_cast<UINT>(msg.wParam));
            }
        } else if (isMouseMessage(msg.message) && msg.hwnd == window) {
            takeMouse(menu, msg, flags);
        } else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (menu.tracker.selected() != before && IsWindow(window)) {
            InvalidateRect(window, nullptr, FALSE);
        }
    }
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    DestroyWindow(window);
    return menu.tracker.state() == MenuTracker::State::Chosen ? menu.tracker.chosen() : 0;
}

void showSystemMenu(HWND handle, std::optional<POINT> at, bool fromKeyboard) {
    HMENU menu = GetSystemMenu(handle, FALSE);
    if (menu == nullptr) {
        return;
    }
    POINT place{};
    if (at) {
        place = *at;
    } else {
        auto guard = windows().lock();
        const Window* window = windows().get(handle);
        if (window == nullptr) {
            return;
        }
        // Below the icon, at the caption's left.
        const RECT box = systemMenuBox(*window);
        const POINT origin = windowOrigin(*window);
        place = POINT{origin.x + box.left - 1, origin.y + box.bottom + 1};
    }
    const UINT command = trackPopupMenu(menu, TPM_RETURNCMD | (at ? TPM_RIGHTBUTTON : 0u), place,
                                        handle, fromKeyboard);
    if (command != 0) {
        PostMessageA(handle, WM_SYSCOMMAND, command, 0);
    }
}

} // namespace platform::user

extern "C" PLATFORM_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner,
                                            const RECT*) {
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const UINT command = platform::user::trackPopupMenu(menu, flags, POINT{x, y}, owner, false);
    if ((flags & TPM_RETURNCMD) != 0) {
        return static_cast<BOOL>(command);
    }
    if (command != 0 && (flags & TPM_NONOTIFY) == 0) {
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    return TRUE;
}
