// "SysTabControl32": a row of tabs. The user's choice (a click, the arrow keys, Ctrl+Tab) asks
// the parent first with TCN_SELCHANGING, which may refuse, and reports TCN_SELCHANGE after;
// the program's TCM_SETCURSEL selects silently.
#include <cstring>

#include "access/changes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_support.h"
#include "user/controls/controls.h"
#include "user/controls/tab_model.h"
#include "user/controls/window_states.h"
#include "win/gdi.h"

namespace platform::controls {
namespace {

struct TabControl {
    TabModel model;
    bool focused = false;
};

// Tabs are as wide as their text in the control's font (its dialog's).
TextWidth textWidthIn(HWND window) {
    return [window](const std::string& text) {
        HDC dc = GetDC(window);
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        ReleaseDC(window, dc);
        return static_cast<int>(size.cx);
    };
}

void selectByUser(HWND window, TabControl& control, int index) {
    if (index == control.model.selection() || control.model.tab(index) == nullptr) {
        return;
    }
    NMHDR header{};
    if (notifyParent(window, header, TCN_SELCHANGING) != 0) {
        return; // the parent keeps the current page
    }
    control.model.select(index);
    InvalidateRect(window, nullptr, TRUE);
    access::notify(window, access::Change::State);
    notifyParent(window, header, TCN_SELCHANGE);
}

void keyDown(HWND window, TabControl& control, UINT key) {
    NMTCKEYDOWN notice{};
    notice.wVKey = static_cast<WORD>(key);
    notifyParent(window, notice.hdr, TCN_KEYDOWN);

    const int count = control.model.count();
    const int selected = control.model.selection();
    if (count == 0) {
        return;
    }
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        if (selected > 0) {
            selectByUser(window, control, selected - 1);
        }
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (selected < count - 1) {
            selectByUser(window, control, selected + 1);
        }
        break;
    case VK_TAB:
        // Ctrl+Tab and Ctrl+Shift+Tab go round the tabs.
        if (GetKeyState(VK_CONTROL) < 0) {
            const int step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
            selectByUser(window, control, (std::max(selected, 0) + step) % count);
        }
        break;
    default:
        break;
    }
}

void copyItem(const Tab& tab, TCITEMA& item) {
    if ((item.mask & TCIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        const std::size_t size =
            std::min(tab.text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
        std::memcpy(item.pszText, tab.text.data(), size);
        item.pszText[size] = '\0';
    }
    if ((item.mask & TCIF_PARAM) != 0) {
        item.lParam = tab.param;
    }
}

void applyItem(const TCITEMA& item, Tab& tab) {
    if ((item.mask & TCIF_TEXT) != 0) {
        tab.text = item.pszText != nullptr ? item.pszText : "";
    }
    if ((item.mask & TCIF_PARAM) != 0) {
        tab.param = item.lParam;
    }
}

void paint(HWND window, const TabControl& control) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    const RECT client = clientRectOf(window);
    drawTabFrame(dc, client, adjustTabRect(client, false));
    // The selected tab last: it stands over its neighbours' edges.
    const TextWidth width = textWidthIn(window);
    const int selection = control.model.selection();
    for (int i = 0; i < control.model.count(); ++i) {
        if (i != selection) {
            drawTab(dc, TabLook{control.model.tab(i)->text, tabRect(control.model, i, width), false,
                                false});
        }
    }
    if (const Tab* tab = control.model.tab(selection)) {
        drawTab(dc, TabLook{tab->text, tabRect(control.model, selection, width), true,
                            control.focused});
    }
    EndPaint(window, &ps);
}

LRESULT tabMessage(HWND window, TabControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
    TabModel& model = control.model;
    switch (message) {
    case TCM_GETITEMCOUNT:
        return model.count();
    case TCM_INSERTITEMA: {
        const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (item == nullptr) {
            return -1;
        }
        Tab tab;
        applyItem(*item, tab);
        const int index = model.insert(static_cast<int>(wParam), std::move(tab));
        InvalidateRect(window, nullptr, TRUE);
        return index;
    }
    case TCM_GETITEMA:
    case TCM_SETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(lParam);
        Tab* tab = model.tab(static_cast<int>(wParam));
        if (item == nullptr || tab == nullptr) {
            return FALSE;
        }
        if (message == TCM_GETITEMA) {
            copyItem(*tab, *item);
        } else {
            applyItem(*item, *tab);
            InvalidateRect(window, nullptr, TRUE);
        }
        return TRUE;
    }
    case TCM_DELETEITEM:
        InvalidateRect(window, nullptr, TRUE);
        return model.erase(static_cast<int>(wParam)) ? TRUE : FALSE;
    case TCM_DELETEALLITEMS:
        model.clear();
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return model.selection();
    case TCM_SETCURSEL: {
        const int previous = model.select(static_cast<int>(wParam));
        InvalidateRect(window, nullptr, TRUE);
        access::notify(window, access::Change::State);
        return previous;
    }
    case TCM_SETCURFOCUS:
        // Without TCS_BUTTONS the focused tab is the selected one, chosen as the user would.
        selectByUser(window, control, static_cast<int>(wParam));
        return 0;
    case TCM_GETITEMRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam);
            rect != nullptr && model.tab(static_cast<int>(wParam)) != nullptr) {
            *rect = tabRect(model, static_cast<int>(wParam), textWidthIn(window));
            return TRUE;
        }
        return FALSE;
    case TCM_HITTEST: {
        auto* hit = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (hit == nullptr) {
            return -1;
        }
        const int index = tabAt(model, hit->pt, textWidthIn(window));
        hit->flags = index >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
        return index;
    }
    case TCM_ADJUSTRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam); rect != nullptr) {
            *rect = adjustTabRect(*rect, wParam != 0);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        if ((styleOf(window) & TCS_FOCUSONBUTTONDOWN) != 0 && GetFocus() != window) {
            SetFocus(window);
        }
        selectByUser(window, control, tabAt(model, pointOf(lParam), textWidthIn(window)));
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(window, control, static_cast<UINT>(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        control.focused = message == WM_SETFOCUS;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        paint(window, control);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

WNDPROC tabControlProcedure() {
    return &statefulProcedure<TabControl, tabMessage>;
}

} // namespace platform::controls
