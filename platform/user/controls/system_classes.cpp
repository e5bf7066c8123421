// The platform's own window classes, registered once when libplatform.so is loaded, before any
// program can create a window: the dialog, the controls, the help viewer and the pop-up menu.
#include "user/controls/controls.h"
#include "user/dialogs/dialog_state.h"
#include "user/dialogs/help_viewer.h"
#include "user/help/help_view.h"
#include "user/popup_menu.h"
#include "win/commctrl.h"

namespace platform::controls {
namespace {

void registerSystemClass(LPCSTR name, WNDPROC procedure, int windowExtra, HBRUSH background,
                         UINT style = 0) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS | style;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = windowExtra;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

// The system colour brushes as classes name them: the colour index plus one.
HBRUSH colourBrush(int index) {
    return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(index + 1));
}

struct SystemClasses {
    SystemClasses() {
        registerSystemClass(dialogs::kDialogClass, dialogs::dialogProcedure(), DLGWINDOWEXTRA,
                            colourBrush(COLOR_BTNFACE));
        // Only buttons tell double clicks apart.
        registerSystemClass(WC_BUTTONA, buttonProcedure(), 0, nullptr, CS_DBLCLKS);
        registerSystemClass(WC_EDITA, editProcedure(), 0, colourBrush(COLOR_WINDOW));
        registerSystemClass(WC_STATICA, staticProcedure(), 0, nullptr);
        registerSystemClass(TRACKBAR_CLASSA, trackbarProcedure(), 0, colourBrush(COLOR_BTNFACE));
        registerSystemClass(WC_TABCONTROLA, tabControlProcedure(), 0, colourBrush(COLOR_BTNFACE));
        registerSystemClass(dialogs::kHelpViewerClass, dialogs::helpViewerProcedure(), 0,
                            colourBrush(COLOR_WINDOW));
        registerSystemClass(help::kHelpTextClass, help::helpTextProcedure(), 0,
                            colourBrush(COLOR_WINDOW));
        registerSystemClass(user::kMenuClass, user::menuWindowProcedure(), 0, nullptr, CS_SAVEBITS);
    }
};

const SystemClasses registered;

} // namespace
} // namespace platform::controls

extern "C" {

PLATFORM_API void InitCommonControls() {}

PLATFORM_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    return init != nullptr && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
}
