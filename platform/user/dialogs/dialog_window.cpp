// The dialog window: it hands every message to the dialog procedure first and does the dialog
// manager's default work with what the procedure leaves (DefDlgProcA).
#include "user/controls/window_states.h"
#include "user/dialogs/dialog_state.h"
#include "win/commctrl.h"

namespace platform::dialogs {
namespace {

using controls::statesOf;

// Messages whose answer is the procedure's return value itself, not DWLP_MSGRESULT.
bool answersDirectly(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

void startState(HWND dialog, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const auto* creation =
        create != nullptr ? static_cast<const DialogCreation*>(create->lpCreateParams) : nullptr;
    DialogState state;
    if (creation != nullptr && creation->magic == DialogCreation::kMagic) {
        state.procedure = creation->procedure;
        state.units = creation->units;
    }
    statesOf<DialogState>().create(dialog, state);
}

void restoreFocus(HWND dialog, DialogState& state) {
    HWND target = state.focus;
    if (target == nullptr || !IsWindow(target) || !IsChild(dialog, target)) {
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    }
    if (target != nullptr) {
        SetFocus(target);
    }
}

// The default push button shows as such; DM_SETDEFID moves that look.
void setDefaultId(HWND dialog, DialogState& state, WORD id) {
    const auto restyle = [](HWND button, DWORD type) {
        if (button == nullptr) {
            return;
        }
        const DWORD current = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) & BS_TYPEMASK;
        const bool pushButton = current == BS_PUSHBUTTON || current == BS_DEFPUSHBUTTON;
        if (pushButton && current != type) {
            SendMessageA(button, BM_SETSTYLE, type, TRUE);
        }
    };
    restyle(GetDlgItem(dialog, state.defaultId), BS_PUSHBUTTON);
    state.defaultId = id;
    restyle(GetDlgItem(dialog, id), BS_DEFPUSHBUTTON);
}

LRESULT defaultHandling(HWND dialog, DialogState* state, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // The close box works as the Cancel button.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case DM_GETDEFID:
        return state != nullptr ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (state != nullptr) {
            setDefaultId(dialog, *state, static_cast<WORD>(wParam));
        }
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) != 0
                          ? reinterpret_cast<HWND>(wParam)
                          : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
        if (target != nullptr) {
            focusControl(target);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (state != nullptr) {
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(dialog, focus)) {
                    state->focus = focus;
                }
            } else {
                restoreFocus(dialog, *state);
            }
        }
        return 0;
    case WM_SETFOCUS:
        if (state != nullptr) {
            restoreFocus(dialog, *state);
        }
        return 0;
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

} // namespace

std::shared_ptr<DialogState> dialogState(HWND dialog) {
    return statesOf<DialogState>().find(dialog);
}

void focusControl(HWND control) {
    SetFocus(control);
    if ((SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessageA(control, EM_SETSEL, 0, -1);
    }
}

WNDPROC dialogProcedure() {
    return &DefDlgProcA;
}

} // namespace platform::dialogs

extern "C" PLATFORM_API LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    using namespace platform::dialogs;
    if (message == WM_NCCREATE) {
        startState(dialog, lParam);
    }
    auto state = dialogState(dialog);
    if (message == WM_NCDESTROY) {
        statesOf<DialogState>().erase(dialog); // the procedure still sees the message below
    }
    if (state && state->procedure != nullptr) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = state->procedure(dialog, message, wParam, lParam);
        if (handled != FALSE) {
            return answersDirectly(message) ? handled : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
    }
    return defaultHandling(dialog, state.get(), message, wParam, lParam);
}
