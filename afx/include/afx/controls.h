// The control classes: thin wrappers over the controls' messages.
#pragma once

#include "afx/wnd.h"

// Each member sends one message to m_hWnd and casts the answer, so the object must already be
// bound to its control, for example by DDX_Control in the dialog's DoDataExchange.
class CButton : public CWnd {
  public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed)); }
    // Keeps only the low 16 bits of the window style, the part that holds the button's own style
    // bits; the high word holds the general window styles.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    // The new style goes in wParam and the redraw flag in lParam.
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
};

class CEdit : public CWnd {
  public:
    // The start goes in wParam and the end in lParam.
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCSTR text) {
        // The text pointer goes in lParam and is only read for the length of this call; wParam is
        // always FALSE here.
        SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE) {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
    }
    // The limit goes in wParam; the default passes 0.
    void LimitText(int limit = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit)); }
};

class CStatic : public CWnd {
  public:
    // Answers whatever STM_SETICON answers, cast back to an icon handle.
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
};

class CSliderCtrl : public CWnd {
  public:
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    // Moves the thumb and redraws it.
    void SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    void GetRange(int& minimum, int& maximum) const;
    // The redraw flag goes in wParam and the value in lParam; with the FALSE default, several
    // changes can be made before the control is redrawn.
    void SetRangeMin(int minimum, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(redraw), minimum);
    }
    void SetRangeMax(int maximum, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
    }
    // Declared here and defined out of line, unlike the single-bound setters.
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    // Both answer the previous size; -1 restores the default page.
    int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    int GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
    int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
    int GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
    // The frequency goes in wParam; lParam stays 0.
    void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
};

class CTabCtrl : public CWnd {
  public:
    // A tab with text only; answers its index or -1.
    LONG InsertItem(int index, LPCSTR text);
    // The caller fills the item and its mask; the struct is passed by pointer, and the answer is
    // the same as the text-only overload's.
    LONG InsertItem(int index, TCITEMA* item) {
        return static_cast<LONG>(SendMessage(TCM_INSERTITEMA, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(item)));
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Selects without notifying anybody; answers the previous selection.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // The rectangle is written through the pointer, which must point at writable storage; the
    // answer tells whether the control filled it.
    BOOL GetItemRect(int index, LPRECT rect) const {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(rect)));
    }
    // Removes every tab; GetItemCount answers 0 afterwards only if the control reports success.
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
};
