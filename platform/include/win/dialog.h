// Dialogs: templates, modal and modeless runs, the dialog manager, message boxes and help.
//
// Templates are C++ data (DialogTemplate below), not the binary DLGTEMPLATE resource layout of
// Windows: CreateDialogIndirectParamA and DialogBoxIndirectParamA take a DialogTemplate where
// Windows takes its binary template. Everything else keeps the standard names and meanings.
#pragma once

#include "win/user.h"

// ---- Templates ----

// One control. Place and size are dialog units in the dialog's client area.
struct DialogItem {
    LPCSTR className; // "BUTTON", "EDIT", "STATIC", "msctls_trackbar32", "SysTabControl32", ...
    LPCSTR text;      // UTF-8; null or "" for none
    WORD id;
    DWORD style; // WS_CHILD is implied
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
};

struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x; // dialog units; from the owner's client origin, or the screen for no owner
    short y;
    short cx; // size of the client area in dialog units
    short cy;
    LPCSTR title;
    // The face and point size that give the dialog units. A null face means the system font
    // (base units 8 x 16, as GetDialogBaseUnits answers).
    LPCSTR fontFace;
    WORD pointSize;
    const DialogItem* items; // in tab order
    UINT itemCount;
};
using LPCDLGTEMPLATEA = const DialogTemplate*;

// A dialog procedure answers TRUE when it handled the message (with the result in
// DWLP_MSGRESULT where one is needed) and FALSE to leave it to the dialog manager. It sees
// every message of its dialog window, from WM_NCCREATE on.
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// ---- Messages ----

#define WM_NEXTDLGCTL 0x0028
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_GETDLGCODE 0x0087
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138

// The kinds of control colour, in the order of the WM_CTLCOLOR* messages.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// What a control answers to WM_GETDLGCODE.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Dialog styles.
#define DS_ABSALIGN 0x0001L
#define DS_3DLOOK 0x0004L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Window data of a dialog (GetWindowLongPtrA / SetWindowLongPtrA).
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DLGWINDOWEXTRA 30

// ---- Message boxes ----

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L

// ---- Help ----

#define HELP_CONTEXT 0x0001L
#define HELP_QUIT 0x0002L
#define HELP_CONTENTS 0x0003L
#define HELP_FINDER 0x000BL

extern "C" {
PLATFORM_API HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                             HWND owner, DLGPROC dialogProc, LPARAM initParam);
// Runs the dialog modally: the owner is disabled until the dialog ends; answers the result
// given to EndDialog, or -1 when the dialog could not be created.
PLATFORM_API INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                             HWND owner, DLGPROC dialogProc, LPARAM initParam);
// The same from a template registered as a resource (platform/dialog_resources.h), named by
// MAKEINTRESOURCEA(id).
PLATFORM_API HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                     DLGPROC dialogProc, LPARAM initParam);
PLATFORM_API INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                                     DLGPROC dialogProc, LPARAM initParam);
PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);
PLATFORM_API LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL IsDialogMessageA(HWND dialog, LPMSG msg);

PLATFORM_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the system font: 8 in the low word, 16 in the high word.
PLATFORM_API LONG GetDialogBaseUnits();

PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
PLATFORM_API int GetDlgCtrlID(HWND control);
PLATFORM_API LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam,
                                         LPARAM lParam);
PLATFORM_API BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
PLATFORM_API UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size);
PLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_API BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

PLATFORM_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Opens the help viewer on a help file. "c:\..." paths lie in the platform root's drive_c
// folder; other absolute paths are host paths.
PLATFORM_API BOOL WinHelpA(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);
}
