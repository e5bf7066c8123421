// "EDIT", single line: the window text with a selection, typed into unless read-only, and
// EN_SETFOCUS / EN_KILLFOCUS / EN_UPDATE / EN_CHANGE to the parent. Without text measurement
// every line scrolls as ES_AUTOHSCROLL would have it; the visible part is the drawing's concern.
#include <algorithm>

#include "user/controls/control_drawing.h"
#include "user/controls/control_support.h"
#include "user/controls/controls.h"
#include "user/controls/window_states.h"

namespace platform::controls {
namespace {

// The limit is in bytes and holds until EM_LIMITTEXT changes it.
constexpr DWORD kDefaultLimit = 30000;

struct Edit {
    DWORD start = 0; // selection in bytes; start may be after end when extended leftwards
    DWORD end = 0;
    bool focused = false;
    // The largest text length, in bytes, that replaceSelection lets through.
    DWORD limit = kDefaultLimit;
};

bool isContinuation(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offsets of the neighbouring characters, never inside a UTF-8 sequence.
DWORD previousCharacter(const std::string& text, DWORD at) {
    // Steps back one byte, then goes on while that byte is a continuation byte; an offset of 0
    // stays 0. Example: for "aé" (61 C3 A9), 3 goes to 2 and then to 1.
    while (at > 0 && isContinuation(text[--at])) {
    }
    return at;
}

DWORD nextCharacter(const std::string& text, DWORD at) {
    const auto size = static_cast<DWORD>(text.size());
    if (at >= size) {
        return size;
    }
    // Example: in the same text, 1 goes to 2, and because A9 is a continuation byte it goes on to
    // 3.
    ++at;
    while (at < size && isContinuation(text[at])) {
        ++at;
    }
    return at;
}

void setSelection(HWND window, Edit& edit, DWORD start, DWORD end) {
    const auto size = static_cast<DWORD>(windowText(window).size());
    edit.start = std::min(start, size);
    edit.end = std::min(end, size);
    // No erase is needed, because drawEdit paints its whole background.
    InvalidateRect(window, nullptr, FALSE);
}

void changed(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    commandToParent(window, EN_UPDATE);
    commandToParent(window, EN_CHANGE);
}

// Replaces the selection and puts the caret after the new text; answers whether it fitted.
bool replaceSelection(HWND window, Edit& edit, const std::string& replacement) {
    std::string text = windowText(window);
    const DWORD from = std::min(edit.start, edit.end);
    const DWORD to = std::max(edit.start, edit.end);
    // Example: with a limit of 10 and a 9-byte text, replacing a 2-byte selection with 4 bytes
    // gives 11, so the text is left as it was and the parent gets EN_MAXTEXT.
    if (text.size() - (to - from) + replacement.size() > edit.limit) {
        commandToParent(window, EN_MAXTEXT);
        return false;
    }
    text.replace(from, to - from, replacement);
    // The text is stored through DefWindowProcA directly, not through this control's WM_SETTEXT
    // case, which would reset the selection to 0 and send its own change notifications.
    DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    edit.start = edit.end = from + static_cast<DWORD>(replacement.size());
    changed(window);
    return true;
}

bool readOnly(HWND window) {
    return (styleOf(window) & ES_READONLY) != 0;
}

void typeCharacter(HWND window, Edit& edit, char c) {
    if (readOnly(window)) {
        return;
    }
    if (c == '\b') {
        if (edit.start == edit.end) {
            // With no selection, backspace first stretches the selection back by one character, so
            // the replacement deletes that character.
            edit.start = previousCharacter(windowText(window), edit.end);
        }
        replaceSelection(window, edit, {});
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
        replaceSelection(window, edit, std::string(1, c));
    }
}

// Caret keys; with Shift the selection stretches from where it started.
bool moveCaret(HWND window, Edit& edit, UINT key) {
    const std::string text = windowText(window);
    // The end is the end that moves, and the start stays as the anchor.
    DWORD caret = edit.end;
    switch (key) {
    case VK_LEFT:
        caret = previousCharacter(text, caret);
        break;
    case VK_RIGHT:
        caret = nextCharacter(text, caret);
        break;
    case VK_HOME:
        caret = 0;
        break;
    case VK_END:
        caret = static_cast<DWORD>(text.size());
        break;
    case VK_DELETE:
        if (!readOnly(window)) {
            if (edit.start == edit.end) {
                // With no selection, Delete first stretches the selection forward by one
                // character. A read-only edit still counts the key as handled.
                edit.end = nextCharacter(text, edit.end);
            }
            replaceSelection(window, edit, {});
        }
        return true;
    default:
        return false;
    }
    // GetKeyState answers a negative value while the key is down. Shift keeps the old start as the
    // anchor; without it, both ends fall on the caret.
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    setSelection(window, edit, extend ? edit.start : caret, caret);
    return true;
}

void paint(HWND window, const Edit& edit) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    // A read-only or disabled edit asks for its colours as a static control would.
    const HBRUSH brush = askParentForBrush(
        window, dc, readOnly(window) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    drawEdit(dc, clientRectOf(window),
             EditLook{styleOf(window), enabled, edit.focused, windowText(window),
                      std::min(edit.start, edit.end), std::max(edit.start, edit.end), brush});
    EndPaint(window, &ps);
}

LRESULT editMessage(HWND window, Edit& edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETSEL: {
        const DWORD from = std::min(edit.start, edit.end);
        const DWORD to = std::max(edit.start, edit.end);
        if (auto* start = reinterpret_cast<DWORD*>(wParam); start != nullptr) {
            *start = from;
        }
        if (auto* end = reinterpret_cast<DWORD*>(lParam); end != nullptr) {
            *end = to;
        }
        // Each 16-bit half is capped at 0xFFFF; the full offsets go out through the pointers.
        return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
    }
    case EM_SETSEL: {
        const auto start = static_cast<LONG>(wParam);
        const auto end = static_cast<LONG>(lParam);
        if (start == -1) { // no selection: the caret stays
            setSelection(window, edit, edit.end, edit.end);
        } else {
            const DWORD size = static_cast<DWORD>(windowText(window).size());
            // A negative end means the end of the text. For example, EM_SETSEL(0, -1) selects
            // everything. The pair is stored in order, so the smaller offset becomes the anchor.
            const DWORD to = end < 0 ? size : static_cast<DWORD>(end);
            const DWORD from = static_cast<DWORD>(start);
            setSelection(window, edit, std::min(from, to), std::max(from, to));
        }
        return 0;
    }
    case EM_REPLACESEL:
        replaceSelection(window, edit,
                         lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : std::string{});
        return 0;
    case EM_SETREADONLY: {
        const DWORD style = styleOf(window);
        SetWindowLongA(window, GWL_STYLE,
                       static_cast<LONG>(wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case EM_LIMITTEXT:
        // Zero raises the limit to 0x7FFFFFFE bytes.
        edit.limit = wParam != 0 ? static_cast<DWORD>(wParam) : 0x7FFFFFFE;
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        // The selection is reset only after the new text is stored, so the clamp in later calls
        // sees the new length.
        edit.start = edit.end = 0;
        changed(window);
        return result;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR:
        typeCharacter(window, edit, static_cast<char>(wParam));
        return 0;
    case WM_KEYDOWN:
        if (moveCaret(window, edit, static_cast<UINT>(wParam))) {
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != window) {
            SetFocus(window);
        }
        const auto size = static_cast<DWORD>(windowText(window).size());
        // Without hit testing, a click always puts the caret at the end of the text.
        setSelection(window, edit, size, size);
        return 0;
    }
    case WM_SETFOCUS:
        edit.focused = true;
        InvalidateRect(window, nullptr, FALSE);
        commandToParent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        edit.focused = false;
        InvalidateRect(window, nullptr, FALSE);
        commandToParent(window, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        paint(window, edit);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

WNDPROC editProcedure() {
    return &statefulProcedure<Edit, editMessage>;
}

} // namespace platform::controls
