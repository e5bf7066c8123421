#include "focus_controls.h"

#include "focus_reports.h"

namespace {

CFocusReportTarget* reportTarget() {
    return dynamic_cast<CFocusReportTarget*>(AfxGetMainWnd());
}

} // namespace

BEGIN_MESSAGE_MAP(CFocusSlider, CSliderCtrl)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CFocusSlider::OnSetFocus(CWnd* oldWindow) {
    CSliderCtrl::OnSetFocus(oldWindow);
    if (CFocusReportTarget* target = reportTarget()) {
        target->OnSliderFocus(static_cast<UINT>(GetDlgCtrlID()));
    }
}

BEGIN_MESSAGE_MAP(CFocusRadio, CButton)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CFocusRadio::OnSetFocus(CWnd* oldWindow) {
    CButton::OnSetFocus(oldWindow);
    if (CFocusReportTarget* target = reportTarget()) {
        target->OnRadioFocus(static_cast<UINT>(GetDlgCtrlID()));
    }
}
