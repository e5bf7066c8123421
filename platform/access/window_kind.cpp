#include "access/window_kind.h"

#include <strings.h>

#include "win/commctrl.h"
#include "win/user.h"

namespace platform::access {
namespace {

bool is(const std::string& name, const char* wanted) {
    return strcasecmp(name.c_str(), wanted) == 0;
}

Kind buttonKind(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return Kind::RadioButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return Kind::CheckBox;
    case BS_GROUPBOX:
        return Kind::GroupBox;
    default:
        return Kind::PushButton;
    }
}

} // namespace

Kind kindOf(const WindowLook& look) {
    const std::string& name = look.className;
    if (look.topLevel) {
        if (is(name, "#32770")) {
            return look.hasMessageText ? Kind::Alert : Kind::Dialog;
        }
        return is(name, "OrvoTurnixStatus") ? Kind::List : Kind::Frame;
    }
    if (is(name, WC_BUTTONA)) {
        return buttonKind(look.style);
    }
    if (is(name, TRACKBAR_CLASSA)) {
        return Kind::Slider;
    }
    if (is(name, WC_TABCONTROLA)) {
        return Kind::PageTabList;
    }
    if (is(name, WC_EDITA)) {
        return Kind::Text;
    }
    if (is(name, "VistrelVideoWindow")) {
        return Kind::Picture;
    }
    if (is(name, WC_STATICA)) {
        // A sunken frame holds the picture; icons and frames say nothing.
        const DWORD type = look.style & SS_TYPEMASK;
        return (look.style & SS_SUNKEN) != 0 || type == SS_ICON ? Kind::Filler : Kind::Label;
    }
    return Kind::Panel;
}

bool takesFocus(Kind kind, DWORD style) {
    switch (kind) {
    case Kind::Slider:
    case Kind::PushButton:
    case Kind::RadioButton:
    case Kind::CheckBox:
    case Kind::PageTabList:
        return true;
    case Kind::Text:
        return (style & WS_TABSTOP) != 0;
    default:
        return false;
    }
}

} // namespace platform::access
