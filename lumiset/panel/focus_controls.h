// The panel's slider and radio-button classes: each reports every focus it gains to the
// application's main window, after the control's own focus handling.
#pragma once

#include "afx/afx.h"

class CFocusSlider : public CSliderCtrl {
  public:
    ~CFocusSlider() override = default;

  protected:
    afx_msg void OnSetFocus(CWnd* oldWindow);
    DECLARE_MESSAGE_MAP()
};

class CFocusRadio : public CButton {
  public:
    ~CFocusRadio() override = default;

  protected:
    afx_msg void OnSetFocus(CWnd* oldWindow);
    DECLARE_MESSAGE_MAP()
};
