// Where the panel's sliders and radio buttons report the keyboard focus they gain: the main
// dialog, which keeps the thumb wheel's focus item in step with the keyboard focus.
#pragma once

#include "win/windef.h"

class CFocusReportTarget {
  public:
    // Both answer 1; a control id without a thumb-wheel item changes nothing.
    virtual LRESULT OnSliderFocus(UINT id) = 0;
    virtual LRESULT OnRadioFocus(UINT id) = 0;

  protected:
    CFocusReportTarget() = default;
    CFocusReportTarget(const CFocusReportTarget&) = default;
    CFocusReportTarget& operator=(const CFocusReportTarget&) = default;
    ~CFocusReportTarget() = default;
};
