// What the dialog manager keeps for each dialog window.
#pragma once

#include <memory>

#include "user/dialogs/dialog_units.h"
#include "win/dialog.h"

namespace platform::dialogs {

inline constexpr const char* kDialogClass = "#32770";

struct DialogState {
    DLGPROC procedure = nullptr;
    BaseUnits units = kSystemBaseUnits;
    WORD defaultId = IDOK;
    bool ended = false;
    INT_PTR result = 0;
    // The control to give the focus back to when the dialog gets it again.
    HWND focus = nullptr;
};

// What CreateDialogIndirectParamA hands the dialog window at creation (lpCreateParams).
struct DialogCreation {
    static constexpr DWORD kMagic = 0x444C4721; // tells it apart from other creation data
    DWORD magic;
    DLGPROC procedure;
    BaseUnits units;
};

// Null for a window that is not a dialog.
std::shared_ptr<DialogState> dialogState(HWND dialog);

// The dialog class's window procedure (DefDlgProcA).
WNDPROC dialogProcedure();

// Gives a control the focus the way keyboard navigation does: an edit's text gets selected.
void focusControl(HWND control);

} // namespace platform::dialogs
