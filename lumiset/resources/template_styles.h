// Window styles of the program's templates, named by the kind of control they make.
#pragma once

#include <iterator>

#include "win/commctrl.h"
#include "win/dialog.h"

namespace styles {

inline constexpr DWORD kMainDialog =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
inline constexpr DWORD kMainDialogEx = WS_EX_APPWINDOW;
inline constexpr DWORD kAboutDialog =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;

inline constexpr DWORD kSlider = WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTH | TBS_NOTICKS;
inline constexpr DWORD kTickSlider = WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_TOP;
inline constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
inline constexpr DWORD kFirstRadio = kRadio | WS_GROUP | WS_TABSTOP;
inline constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr DWORD kDefaultButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
inline constexpr DWORD kHiddenButton = WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr DWORD kValueBox = WS_VISIBLE | ES_LEFT | ES_READONLY | ES_AUTOHSCROLL;
inline constexpr DWORD kTabStopValueBox = kValueBox | WS_TABSTOP;
inline constexpr DWORD kLabel = WS_VISIBLE | WS_GROUP | SS_LEFT;
inline constexpr DWORD kTabs = WS_VISIBLE | WS_TABSTOP;
inline constexpr DWORD kPreview = WS_VISIBLE | WS_GROUP | WS_BORDER | SS_LEFT | SS_SUNKEN;
inline constexpr DWORD kIcon = WS_VISIBLE | SS_ICON;

} // namespace styles
