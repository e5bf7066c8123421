// The dialog manager's keyboard: Tab and Shift+Tab among tab stops, arrows within a group,
// Enter for the default push button, Esc for Cancel, Ctrl+Tab for the pages of a tab control,
// and mnemonics: Alt+letter, or the plain letter while the focused control takes no characters.
// A control keeps the keys it asks for with WM_GETDLGCODE.
#include <algorithm>
#include <strings.h>

#include "user/controls/siblings.h"
#include "user/dialogs/dialog_state.h"
#include "user/dialogs/mnemonics.h"
#include "user/dialogs/navigation.h"
#include "win/commctrl.h"
#include "win/kernel.h"

namespace platform::dialogs {
namespace {

using controls::childrenOf;
using controls::flagsOf;

std::optional<std::size_t> indexOf(const std::vector<HWND>& windows, HWND window) {
    const auto at = std::find(windows.begin(), windows.end(), window);
    return at == windows.end() ? std::nullopt : std::optional<std::size_t>(at - windows.begin());
}

// The dialog's own child that holds the window (the window itself, or its ancestor).
HWND dialogChildOf(HWND dialog, HWND window) {
    while (window != nullptr && GetParent(window) != dialog) {
        window = GetParent(window);
    }
    return window;
}

HWND findTabControl(HWND dialog) {
    for (HWND child : childrenOf(dialog)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (strcasecmp(name, WC_TABCONTROLA) == 0) {
            return child;
        }
    }
    return nullptr;
}

bool isAutoRadio(HWND control) {
    return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0 &&
           (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

void pressDefaultButton(HWND dialog, HWND focus, LRESULT code) {
    const bool focusIsPushButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    if (focus != dialog && focusIsPushButton) {
        if (IsWindowEnabled(focus)) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
        }
        return;
    }
    const LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    const int id = HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
    HWND button = GetDlgItem(dialog, id);
    if (button != nullptr && !IsWindowEnabled(button)) {
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void pressCancel(HWND dialog) {
    HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button != nullptr && !IsWindowEnabled(button)) {
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// Answers whether the dialog manager took the key.
bool handleKey(HWND dialog, const MSG& msg) {
    const LRESULT code = msg.hwnd != dialog ? SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam,
                                                           reinterpret_cast<LPARAM>(&msg))
                                            : 0;
    if ((code & DLGC_WANTMESSAGE) != 0) {
        return false;
    }
    switch (msg.wParam) {
    case VK_TAB: {
        if ((code & DLGC_WANTTAB) != 0) {
            return false;
        }
        if (GetKeyState(VK_CONTROL) < 0) {
            if (HWND tabs = findTabControl(dialog); tabs != nullptr) {
                SendMessageA(tabs, WM_KEYDOWN, VK_TAB, msg.lParam);
            }
            return true;
        }
        HWND from = msg.hwnd != dialog ? dialogChildOf(dialog, msg.hwnd) : nullptr;
        if (HWND next = GetNextDlgTabItem(dialog, from, GetKeyState(VK_SHIFT) < 0);
            next != nullptr) {
            focusControl(next);
        }
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if ((code & DLGC_WANTARROWS) != 0 || msg.hwnd == dialog) {
            return false;
        }
        HWND from = dialogChildOf(dialog, msg.hwnd);
        const bool previous = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
        HWND next = GetNextDlgGroupItem(dialog, from, previous);
        if (next != nullptr && next != from) {
            focusControl(next);
            // Only a move onto an unchecked radio changes the choice; clicking the checked one
            // again would repeat its command for nothing.
            if (isAutoRadio(next) && SendMessageA(next, BM_GETCHECK, 0, 0) != BST_CHECKED) {
                SendMessageA(next, BM_CLICK, 0, 0);
            }
        }
        return true;
    }
    case VK_RETURN:
        pressDefaultButton(dialog, msg.hwnd, code);
        return true;
    case VK_ESCAPE:
        pressCancel(dialog);
        return true;
    default:
        return false;
    }
}

// A label's mnemonic takes the focus to the control it labels, the next tab stop after it; a
// button's presses it (a radio button or check box takes the focus too, as a click gives it).
void actOnMnemonic(HWND dialog, HWND control) {
    const LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
    if ((code & DLGC_STATIC) != 0) {
        if (HWND next = GetNextDlgTabItem(dialog, control, FALSE);
            next != nullptr && next != control) {
            focusControl(next);
        }
        return;
    }
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        SendMessageA(control, BM_CLICK, 0, 0);
        return;
    }
    focusControl(control);
    if ((code & DLGC_BUTTON) != 0) {
        SendMessageA(control, BM_CLICK, 0, 0);
    }
}

// Answers whether the character was a control's mnemonic. A plain letter counts only while the
// focused control takes no characters of its own.
bool handleMnemonic(HWND dialog, const MSG& msg) {
    if (msg.message == WM_CHAR && msg.hwnd != dialog) {
        const LRESULT code =
            SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
        if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0) {
            return false;
        }
    }
    if (msg.wParam > 0x7F) {
        return false;
    }
    const auto children = childrenOf(dialog);
    const auto candidates = controls::mnemonicCandidatesOf(children);
    HWND from = msg.hwnd != dialog ? dialogChildOf(dialog, msg.hwnd) : nullptr;
    const auto found =
        controlWithMnemonic(candidates, indexOf(children, from), static_cast<char>(msg.wParam));
    if (!found) {
        return false;
    }
    actOnMnemonic(dialog, children[*found]);
    return true;
}

// The characters of the keys the dialog manager took go nowhere.
bool swallowCharacter(HWND dialog, const MSG& msg) {
    const WPARAM c = msg.wParam;
    if (c != '\t' && c != '\r' && c != 0x1B) {
        return false;
    }
    const LRESULT code = msg.hwnd != dialog ? SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam,
                                                           reinterpret_cast<LPARAM>(&msg))
                                            : 0;
    return (code & DLGC_WANTMESSAGE) == 0 && !(c == '\t' && (code & DLGC_WANTTAB) != 0);
}

} // namespace
} // namespace platform::dialogs

extern "C" {

PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    using namespace platform::dialogs;
    const auto children = childrenOf(dialog);
    const auto from = control != nullptr ? indexOf(children, control) : std::nullopt;
    const auto next = nextTabStop(flagsOf(children), from, previous != FALSE);
    return next ? children[*next] : nullptr;
}

PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    using namespace platform::dialogs;
    const auto children = childrenOf(dialog);
    if (children.empty()) {
        return nullptr;
    }
    const auto from = control != nullptr ? indexOf(children, control) : std::nullopt;
    if (control != nullptr && !from) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::size_t start = from ? *from : (previous != FALSE ? children.size() - 1 : 0);
    return children[nextInGroup(flagsOf(children), start, previous != FALSE)];
}

PLATFORM_API BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    using namespace platform::dialogs;
    if (msg == nullptr || dialog == nullptr || msg->hwnd == nullptr ||
        (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) {
        return FALSE;
    }
    if (msg->message == WM_KEYDOWN && handleKey(dialog, *msg)) {
        return TRUE;
    }
    if (msg->message == WM_CHAR && swallowCharacter(dialog, *msg)) {
        return TRUE;
    }
    // Alt+Space is no mnemonic: it goes on to open the system menu.
    if ((msg->message == WM_CHAR || msg->message == WM_SYSCHAR) && msg->wParam != ' ' &&
        handleMnemonic(dialog, *msg)) {
        return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
}
