// The binding's two messages, in the application's own message box.
#include "afx/app.h"
#include "shell/camera_library.h"

namespace {

void showBindingMessage(LPCSTR text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void ShowLibraryLoadError() {
    showBindingMessage("Tessvid.dll Load Error");
}

void ShowLibraryOpenError() {
    showBindingMessage("Tessvid.dll Open Error");
}
