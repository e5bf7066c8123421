// The help viewer's text view (control id 1 of the viewer): the help file, whose text is the
// view's window text, shown one language part at a time, scrolled with its own scroll bar, the
// wheel and the keys (arrows, Page Up, Page Down, Home, End). A click on a contents line jumps to
// its section; Back (or Backspace) returns to where the view was. The view tells its parent of
// every change with WM_COMMAND (its id, code 0).
#pragma once

#include <string>

#include "platform/help_viewer.h"
#include "win/user.h"

namespace platform::help {

inline constexpr const char* kHelpTextClass = "VistrelHelpText";
inline constexpr int kHelpTextId = 1;

// Messages the viewer sends its view.
enum : UINT {
    kHelpGoBack = WM_USER + 1,            // answers TRUE when there was somewhere to go back to
    kHelpOtherLanguage = WM_USER + 2,     // shows the next language part; TRUE when there is one
    kHelpOtherLanguageName = WM_USER + 3, // copies the next part's name to lParam (wParam chars)
    kHelpCanGoBack = WM_USER + 4,
};

WNDPROC helpTextProcedure();

// The view's state, in the view's client coordinates; false for another window.
bool viewState(HWND view, ViewerState& state);

} // namespace platform::help
