// A message's way through a window object: the message map, messages reflected to the control
// that sent them, and the default handling.
#include "afx/wnd.h"

#include "thread_state.h"

namespace {

bool isCtlColor(UINT message) {
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

} // namespace

LRESULT afxWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    afx::Message current{message, wParam, lParam, 0};
    afx::Message* outer = object->m_currentMessage;
    object->m_currentMessage = &current;
    const LRESULT result = object->WindowProc(message, wParam, lParam);
    object->m_currentMessage = outer;
    if (message == WM_NCDESTROY) {
        // The window is gone: the object lets go of it.
        object->m_pfnSuper = nullptr;
        object->Detach();
        object->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 0;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT answer = 0;
        if (OnNotify(wParam, lParam, &answer)) {
            *result = answer;
            return TRUE;
        }
        return FALSE;
    }
    afx::Message msg{message, wParam, lParam, 0};
    bool handled = false;
    if (isCtlColor(message)) {
        handled =
            reflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, &msg.result) ||
            dispatch(msg, afx::kCtlColor);
    } else {
        handled = dispatch(msg, message);
    }
    if (handled) {
        *result = msg.result;
    }
    return handled ? TRUE : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const auto control = reinterpret_cast<HWND>(lParam);
    LRESULT ignored = 0;
    if (control != nullptr && reflectToChild(control, WM_COMMAND, wParam, lParam, &ignored)) {
        return TRUE;
    }
    afx::Message msg{WM_COMMAND, wParam, lParam, 0};
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), msg);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) {
        return FALSE;
    }
    if (reflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, result)) {
        return TRUE;
    }
    afx::Message msg{WM_NOTIFY, wParam, lParam, 0};
    if (!dispatch(msg, WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom))) {
        return FALSE;
    }
    *result = msg.result;
    return TRUE;
}

bool CWnd::reflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* object = child != nullptr && child != m_hWnd ? FromHandlePermanent(child) : nullptr;
    return object != nullptr && object->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    afx::Message msg{message, wParam, lParam, 0};
    bool handled = false;
    if (message == WM_COMMAND) {
        handled = dispatch(msg, afx::kReflectBase + WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        handled = dispatch(msg, afx::kReflectBase + WM_NOTIFY, header->code,
                           static_cast<UINT>(header->idFrom));
    } else if (isCtlColor(message)) {
        handled = dispatch(msg, afx::kReflectBase + afx::kCtlColor);
    }
    if (handled && result != nullptr) {
        *result = msg.result;
    }
    return handled ? TRUE : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_pfnSuper != nullptr ? CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam)
                                 : DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    return m_currentMessage != nullptr
               ? DefWindowProc(m_currentMessage->message, m_currentMessage->wParam,
                               m_currentMessage->lParam)
               : 0;
}

int CWnd::OnCreate(LPCREATESTRUCTA) {
    return static_cast<int>(Default());
}

void CWnd::OnDestroy() {
    Default();
}

void CWnd::OnPaint() {
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}

HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}

BOOL CWnd::OnQueryEndSession() {
    return static_cast<BOOL>(Default());
}

void CWnd::OnSetFocus(CWnd*) {
    Default();
}

void CWnd::OnKillFocus(CWnd*) {
    Default();
}

void CWnd::OnTimer(UINT_PTR) {
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    return reinterpret_cast<HBRUSH>(Default());
}
