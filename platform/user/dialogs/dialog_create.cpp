// Dialogs from templates: the window and its controls placed by the template's dialog units,
// WM_INITDIALOG, and the modal run that keeps the owner disabled until EndDialog.
#include <algorithm>

#include "gdi/fonts.h"
#include "user/dialogs/dialog_state.h"
#include "user/paint_target.h"
#include "win/kernel.h"

namespace platform::dialogs {
namespace {

// The window rectangle: the template places and sizes the client area; the frame goes around.
RECT placeDialog(const DialogTemplate& dialogTemplate, HWND owner, BaseUnits units) {
    RECT frame{0, 0, mulDiv(dialogTemplate.cx, units.x, 4), mulDiv(dialogTemplate.cy, units.y, 8)};
    const DWORD style = dialogTemplate.style & ~WS_VISIBLE;
    AdjustWindowRectEx(&frame, style, FALSE, dialogTemplate.exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    POINT origin{mulDiv(dialogTemplate.x, units.x, 4), mulDiv(dialogTemplate.y, units.y, 8)};
    if ((style & WS_CHILD) != 0) {
        return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if ((style & DS_CENTER) != 0) {
        RECT around{0, 0, screenWidth, screenHeight};
        if (owner != nullptr) {
            GetWindowRect(owner, &around);
        }
        origin = {(around.left + around.right - width) / 2,
                  (around.top + around.bottom - height) / 2};
    } else {
        if (owner != nullptr && (style & DS_ABSALIGN) == 0) {
            ClientToScreen(owner, &origin);
        }
        origin.x += frame.left;
        origin.y += frame.top;
    }
    // A dialog stays on the screen.
    origin.x = std::max(0, std::min<int>(origin.x, screenWidth - width));
    origin.y = std::max(0, std::min<int>(origin.y, screenHeight - height));
    return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

bool createControls(HWND dialog, const DialogTemplate& dialogTemplate, HINSTANCE instance,
                    BaseUnits units) {
    for (UINT i = 0; i < dialogTemplate.itemCount; ++i) {
        const DialogItem& item = dialogTemplate.items[i];
        HWND control = CreateWindowExA(
            item.exStyle | WS_EX_NOPARENTNOTIFY, item.className,
            item.text != nullptr ? item.text : "", item.style | WS_CHILD,
            mulDiv(item.x, units.x, 4), mulDiv(item.y, units.y, 8), mulDiv(item.cx, units.x, 4),
            mulDiv(item.cy, units.y, 8), dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, nullptr);
        if (control == nullptr) {
            return false;
        }
    }
    return true;
}

HWND createDialog(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                  DLGPROC procedure, LPARAM initParam) {
    if (dialogTemplate == nullptr ||
        (dialogTemplate->items == nullptr && dialogTemplate->itemCount != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BaseUnits units = baseUnitsOf(dialogTemplate->fontFace, dialogTemplate->pointSize);
    const RECT place = placeDialog(*dialogTemplate, owner, units);
    DialogCreation creation{DialogCreation::kMagic, procedure, units};
    HWND dialog = CreateWindowExA(dialogTemplate->exStyle, kDialogClass,
                                  dialogTemplate->title != nullptr ? dialogTemplate->title : "",
                                  dialogTemplate->style & ~WS_VISIBLE, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, owner,
                                  nullptr, instance, &creation);
    if (dialog == nullptr) {
        return nullptr;
    }
    // The controls draw their text in the template's font, found through their dialog.
    if (dialogTemplate->fontFace != nullptr) {
        SetPropA(dialog, user::kFontProperty,
                 gdi::internFont(dialogTemplate->fontFace, dialogTemplate->pointSize));
    }
    if (!createControls(dialog, *dialogTemplate, instance, units)) {
        const DWORD error = GetLastError();
        DestroyWindow(dialog);
        SetLastError(error);
        return nullptr;
    }

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT wantsFocus =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    if (!IsWindow(dialog)) {
        return nullptr; // the procedure destroyed it
    }
    if (wantsFocus != FALSE) {
        // The procedure may have changed the controls: look again.
        if (HWND target = GetNextDlgTabItem(dialog, nullptr, FALSE); target != nullptr) {
            if (auto state = dialogState(dialog)) {
                state->focus = target;
            }
            focusControl(target);
        }
    }
    const bool shown = (static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)) & WS_VISIBLE) != 0;
    if ((dialogTemplate->style & WS_VISIBLE) != 0 && !shown) {
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    return dialog;
}

// The modal loop: the dialog manager sees every message first; a quit request ends the run
// and is passed on to the loop outside.
void runModal(HWND dialog, const DialogState& state) {
    while (!state.ended && IsWindow(dialog)) {
        MSG msg{};
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got < 0) {
            return;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

} // namespace
} // namespace platform::dialogs

extern "C" {

PLATFORM_API HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                             HWND owner, DLGPROC dialogProc, LPARAM initParam) {
    return platform::dialogs::createDialog(instance, dialogTemplate, owner, dialogProc, initParam);
}

PLATFORM_API INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                             HWND owner, DLGPROC dialogProc, LPARAM initParam) {
    using namespace platform::dialogs;
    if (owner != nullptr) {
        if (HWND root = GetAncestor(owner, GA_ROOT); root != nullptr) {
            owner = root; // a dialog is owned by a top-level window
        }
    }
    HWND dialog = createDialog(instance, dialogTemplate, owner, dialogProc, initParam);
    if (dialog == nullptr) {
        return -1;
    }
    const auto state = dialogState(dialog);
    if (!state) {
        return -1;
    }
    const bool disabledOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disabledOwner) {
        EnableWindow(owner, FALSE);
    }
    if (!state->ended) {
        if ((static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)) & WS_VISIBLE) == 0) {
            ShowWindow(dialog, SW_SHOWNORMAL);
        }
        runModal(dialog, *state);
    }
    // The owner comes back before the dialog goes, so that it is what gets activated.
    if (disabledOwner) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
    return state->ended ? state->result : -1;
}

PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result) {
    auto state = platform::dialogs::dialogState(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    // Wakes a modal loop that is waiting for input.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}
}
