// CDialog: a dialog from a template, modal (DoModal) or not (Create), with its controls bound
// to member objects by the control exchange (DoDataExchange with DDX_Control).
#pragma once

#include "afx/wnd.h"

class CDialog;

// One run of the control exchange: from the controls to the members (save) or the other way.
class CDataExchange {
  public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    // Set when a control could not be exchanged; UpdateData then answers FALSE.
    bool m_failed = false;
};

// Subclasses the dialog's control `id` into `control`, once (later exchanges leave it be).
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

class CDialog : public CWnd {
  public:
    // A template registered as a resource of the executable (platform/dialog_resources.h), or
    // one given directly.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);

    // Runs the dialog: the owner is disabled until EndDialog; answers EndDialog's result, or
    // -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // A modeless dialog.
    BOOL Create(CWnd* parent = nullptr);
    void EndDialog(int result);

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;

    // F1 without Shift, Ctrl or Alt asks for help (ID_HELP); the dialog manager has the rest.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, afx::Message& message) override;

    // The help context of the dialog: its template id.
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

  protected:
    // Binds the members (base: nothing) and answers TRUE: the first tab stop gets the focus.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* exchange);
    virtual void OnOK();
    virtual void OnCancel();

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    DECLARE_MESSAGE_MAP()

  private:
    const DialogTemplate* findTemplate() const;
    bool createWindow(HWND owner);
    void runModalLoop();
    bool preTranslateChain(MSG& msg);

    const DialogTemplate* m_template = nullptr;
    UINT m_templateId = 0;
    bool m_continueModal = false;
    INT_PTR m_nModalResult = -1;
};
