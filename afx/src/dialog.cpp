// CDialog: its window made from a template and subclassed from the first message on, the modal
// run, the control exchange, and OK and Cancel.
#include "afx/dialog.h"

#include "afx/app.h"
#include "platform/dialog_resources.h"
#include "thread_state.h"

namespace {

// The dialog procedure of every CDialog: it attaches the window to the object being made at
// the window's first message, from when on the object's map sees everything; the dialog
// manager's default handling does the rest.
INT_PTR dialogProcedure(HWND window, UINT, WPARAM, LPARAM) {
    auto& state = afx::threadState();
    if (state.creating != nullptr && CWnd::FromHandlePermanent(window) == nullptr) {
        CWnd* object = state.creating;
        state.creating = nullptr;
        object->SubclassWindow(window);
    }
    return FALSE;
}

bool noModifiers() {
    return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

} // namespace

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    if (control.m_hWnd != nullptr) {
        return;
    }
    HWND item = GetDlgItem(exchange->m_pDlgWnd->m_hWnd, id);
    if (item == nullptr || !control.SubclassWindow(item)) {
        exchange->m_failed = true;
    }
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_pParentWnd(parent), m_templateId(templateId) {}

CDialog::CDialog(const DialogTemplate* dialogTemplate, CWnd* parent)
    : m_pParentWnd(parent), m_template(dialogTemplate) {}

const DialogTemplate* CDialog::findTemplate() const {
    return m_template != nullptr
               ? m_template
               : platform::resources::findDialog(AfxGetResourceHandle(), m_templateId);
}

bool CDialog::createWindow(HWND owner) {
    const DialogTemplate* dialogTemplate = findTemplate();
    if (dialogTemplate == nullptr) {
        return false;
    }
    auto& state = afx::threadState();
    CWnd* outer = state.creating;
    state.creating = this;
    HWND window = CreateDialogIndirectParamA(AfxGetResourceHandle(), dialogTemplate, owner,
                                             &dialogProcedure, reinterpret_cast<LPARAM>(this));
    state.creating = outer;
    return window != nullptr && m_hWnd == window;
}

BOOL CDialog::Create(CWnd* parent) {
    if (parent != nullptr) {
        m_pParentWnd = parent;
    }
    return createWindow(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr) ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
    // Owned by the parent's top-level window, or by the main window when that is another one.
    HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    if (owner == nullptr) {
        CWnd* main = AfxGetMainWnd();
        owner = main != nullptr && main != this ? main->m_hWnd : nullptr;
    }
    if (owner != nullptr) {
        owner = GetAncestor(owner, GA_ROOT);
    }
    const bool disabledOwner = owner != nullptr && ::IsWindowEnabled(owner);
    if (disabledOwner) {
        ::EnableWindow(owner, FALSE);
    }
    m_continueModal = true;
    m_nModalResult = -1;
    if (createWindow(owner) && m_continueModal) {
        if ((GetStyle() & WS_VISIBLE) == 0) {
            ShowWindow(SW_SHOWNORMAL);
        }
        runModalLoop();
    }
    m_continueModal = false;
    // The owner comes back before the dialog goes, so that it is what gets activated.
    if (disabledOwner) {
        ::EnableWindow(owner, TRUE);
    }
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::runModalLoop() {
    while (m_continueModal && m_hWnd != nullptr) {
        MSG msg{};
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            return;
        }
        if (got < 0) {
            return;
        }
        if (!preTranslateChain(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// From the window the message is for up to this dialog, each object may take it first.
bool CDialog::preTranslateChain(MSG& msg) {
    for (HWND window = msg.hwnd; window != nullptr; window = ::GetParent(window)) {
        if (CWnd* object = FromHandlePermanent(window);
            object != nullptr && object->PreTranslateMessage(&msg)) {
            return true;
        }
        if (window == m_hWnd) {
            break;
        }
    }
    return false;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_continueModal = false;
    if (m_hWnd != nullptr) {
        ::EndDialog(m_hWnd, result);
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && noModifiers()) {
        SendMessage(WM_COMMAND, ID_HELP);
        return TRUE;
    }
    return ::IsDialogMessageA(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, afx::Message& message) {
    if (CWnd::OnCmdMsg(id, code, message)) {
        return TRUE;
    }
    // Commands the dialog does not handle go on to the application (ID_HELP, say).
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code, message);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_INITDIALOG) {
        Default();
        *result = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return exchange.m_failed ? FALSE : TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::NextDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT id) {
    SendMessage(DM_SETDEFID, id);
}

DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}
