// MessageBoxA: a modal dialog of its own, laid out around its text, with an optional icon and
// OK (or OK and Cancel). Enter presses OK; Esc and the close box answer Cancel, or OK when the
// box has only that.
#include <algorithm>
#include <string>
#include <vector>

#include "user/dialogs/dialog_units.h"
#include "user/dialogs/font_metrics.h"
#include "win/commctrl.h"

namespace platform::dialogs {
namespace {

constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 20;
// Sizes in dialog units.
constexpr int kMargin = 7;
constexpr int kIconWidth = 22;
constexpr int kIconHeight = 20;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;

LPCSTR iconNameFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

INT_PTR messageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (lParam != 0) {
            SendDlgItemMessageA(dialog, kIconId, STM_SETICON, static_cast<WPARAM>(lParam), 0);
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, GetDlgItem(dialog, IDCANCEL) != nullptr ? IDCANCEL : IDOK);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The text's extent in dialog units, rounded up.
SIZE textSize(const std::string& text) {
    const BaseUnits units = baseUnitsOf(kDefaultFace, kDefaultPointSize);
    int width = 0;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        width = std::max(width, measureText(kDefaultFace, kDefaultPointSize,
                                            std::string_view(text).substr(start, end - start))
                                    .cx);
        ++lines;
        start = end + 1;
    }
    const int height = lines * measureFont(kDefaultFace, kDefaultPointSize).pixelHeight;
    return SIZE{(width * 4 + units.x - 1) / units.x, (height * 8 + units.y - 1) / units.y};
}

} // namespace
} // namespace platform::dialogs

extern "C" PLATFORM_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace platform::dialogs;
    const std::string message = text != nullptr ? text : "";
    LPCSTR iconName = iconNameFor(type);
    const bool withCancel = (type & MB_TYPEMASK) == MB_OKCANCEL;

    const SIZE textExtent = textSize(message);
    const int textLeft = kMargin + (iconName != nullptr ? kIconWidth + kMargin : 0);
    const int buttonsWidth = withCancel ? 2 * kButtonWidth + kButtonGap : kButtonWidth;
    const int contentBottom =
        kMargin + std::max<int>(textExtent.cy, iconName != nullptr ? kIconHeight : 0);
    const int width = std::max<int>(textLeft + textExtent.cx + kMargin, buttonsWidth + 2 * kMargin);
    const int buttonTop = contentBottom + kMargin;
    const int buttonLeft = (width - buttonsWidth) / 2;

    std::vector<DialogItem> items;
    if (iconName != nullptr) {
        items.push_back({WC_STATICA, "", kIconId, WS_VISIBLE | SS_ICON, 0, kMargin, kMargin,
                         kIconWidth, kIconHeight});
    }
    items.push_back({WC_STATICA, message.c_str(), kTextId, WS_VISIBLE | WS_GROUP | SS_LEFT, 0,
                     static_cast<short>(textLeft), kMargin, static_cast<short>(textExtent.cx),
                     static_cast<short>(textExtent.cy)});
    items.push_back({WC_BUTTONA, "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
                     0, static_cast<short>(buttonLeft), static_cast<short>(buttonTop), kButtonWidth,
                     kButtonHeight});
    if (withCancel) {
        items.push_back({WC_BUTTONA, "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                         static_cast<short>(buttonLeft + kButtonWidth + kButtonGap),
                         static_cast<short>(buttonTop), kButtonWidth, kButtonHeight});
    }
    const DialogTemplate box{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME |
                                 DS_CENTER,
                             WS_EX_DLGMODALFRAME,
                             0,
                             0,
                             static_cast<short>(width),
                             static_cast<short>(buttonTop + kButtonHeight + kMargin),
                             caption != nullptr ? caption : "Error",
                             kDefaultFace,
                             kDefaultPointSize,
                             items.data(),
                             static_cast<UINT>(items.size())};
    HICON icon = iconName != nullptr ? LoadIconA(nullptr, iconName) : nullptr;
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, &box, owner, messageBoxProc,
                                                   reinterpret_cast<LPARAM>(icon));
    return result < 0 ? 0 : static_cast<int>(result);
}
