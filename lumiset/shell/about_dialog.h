// CAboutDlg: the About box (template 100), run from the main dialog's system menu.
#pragma once

#include "afx/afx.h"

class CAboutDlg : public CDialog {
  public:
    CAboutDlg();

  protected:
    void DoDataExchange(CDataExchange* exchange) override;
    DECLARE_MESSAGE_MAP()
};
