// The controls of a dialog by id, their texts and checks, and the dialog's units.
#include "user/controls/siblings.h"
#include "user/dialogs/dialog_state.h"
#include "win/commctrl.h"
#include "win/kernel.h"

namespace {

constexpr DWORD kControlIdNotFound = 1421; // ERROR_CONTROL_ID_NOT_FOUND

} // namespace

extern "C" {

PLATFORM_API HWND GetDlgItem(HWND dialog, int id) {
    for (HWND child : platform::controls::childrenOf(dialog)) {
        if (static_cast<int>(GetWindowLongPtrA(child, GWLP_ID)) == id) {
            return child;
        }
    }
    SetLastError(kControlIdNotFound);
    return nullptr;
}

PLATFORM_API int GetDlgCtrlID(HWND control) {
    return static_cast<int>(GetWindowLongPtrA(control, GWLP_ID));
}

PLATFORM_API LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

PLATFORM_API BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

PLATFORM_API UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        if (text != nullptr && size > 0) {
            text[0] = '\0';
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, text, size));
}

PLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        return FALSE;
    }
    SendMessageA(control, BM_SETCHECK, check, 0);
    return TRUE;
}

PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

PLATFORM_API BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) {
        if (HWND control = GetDlgItem(dialog, id); control != nullptr) {
            SendMessageA(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    return TRUE;
}

PLATFORM_API BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    auto state = platform::dialogs::dialogState(dialog);
    if (!state || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = platform::dialogs::toPixels(*rect, state->units);
    return TRUE;
}

PLATFORM_API LONG GetDialogBaseUnits() {
    const auto units = platform::dialogs::kSystemBaseUnits;
    return MAKELONG(units.x, units.y);
}
}
