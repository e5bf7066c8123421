/*
 * Thin helpers that every control shares for talking to its parent and for reading its own window
 * data. WM_COMMAND and WM_NOTIFY both carry the id read from GWLP_ID. All three parent messages go
 * out synchronously with SendMessageA, and each is skipped when GetParent finds no parent.
 */
#include "user/controls/control_support.h"

#include <algorithm>

namespace platform::controls {

int controlId(HWND control) {
    return static_cast<int>(GetWindowLongPtrA(control, GWLP_ID));
}

DWORD styleOf(HWND control) {
    return static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
}

void commandToParent(HWND control, WORD code) {
    if (HWND parent = GetParent(control); parent != nullptr) {
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(controlId(control), code),
                     reinterpret_cast<LPARAM>(control));
    }
}

LRESULT notifyParent(HWND control, NMHDR& header, UINT code) {
    header.hwndFrom = control;
    // The same id also goes out as the message's wParam, so the parent can tell the sender by
    // either one.
    header.idFrom = static_cast<UINT_PTR>(controlId(control));
    header.code = code;
    HWND parent = GetParent(control);
    return parent != nullptr
               ? SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header))
               : 0;
}

HBRUSH askParentForBrush(HWND control, HDC dc, UINT colorMessage) {
    HWND parent = GetParent(control);
    if (parent == nullptr) {
        return nullptr;
    }
    // The parent's reply is the brush handle itself; a reply of 0 comes back as null, and the
    // caller then uses its default colour.
    return reinterpret_cast<HBRUSH>(SendMessageA(parent, colorMessage, reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(control)));
}

POINT pointOf(LPARAM lParam) {
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

std::string windowText(HWND window) {
    // The buffer has one extra byte for the terminator. The string is then cut to the count that
    // GetWindowTextA says it copied, so a failing call gives an empty string.
    std::string text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthA(window))) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        std::max(0, GetWindowTextA(window, text.data(), static_cast<int>(text.size())))));
    return text;
}

RECT clientRectOf(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

} // namespace platform::controls
