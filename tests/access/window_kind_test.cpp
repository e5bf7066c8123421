// What a window is to a screen reader, from its class and style, and whether it says it can take
// the focus.
#include <gtest/gtest.h>

#include "access/window_kind.h"
#include "win/commctrl.h"
#include "win/user.h"

namespace {

using platform::access::Kind;
using platform::access::kindOf;
using platform::access::takesFocus;
using platform::access::WindowLook;

TEST(WindowKind, ClassAndStyleGiveTheRole) {
    struct Case {
        WindowLook look;
        Kind kind;
    };
    const Case cases[] = {
        {{"#32770", WS_POPUP | WS_CAPTION, true, false}, Kind::Dialog},
        {{"#32770", WS_POPUP | WS_CAPTION, true, true}, Kind::Alert}, // a message box
        {{"OrvoTurnixStatus", WS_POPUP, true, false}, Kind::List},
        {{"SomeFrame", WS_OVERLAPPEDWINDOW, true, false}, Kind::Frame},
        {{"button", WS_CHILD | BS_PUSHBUTTON, false, false}, Kind::PushButton},
        {{"Button", WS_CHILD | BS_DEFPUSHBUTTON, false, false}, Kind::PushButton},
        {{"Button", WS_CHILD | BS_AUTORADIOBUTTON, false, false}, Kind::RadioButton},
        {{"Button", WS_CHILD | BS_RADIOBUTTON, false, false}, Kind::RadioButton},
        {{"Button", WS_CHILD | BS_AUTOCHECKBOX, false, false}, Kind::CheckBox},
        {{"Button", WS_CHILD | BS_GROUPBOX, false, false}, Kind::GroupBox},
        {{TRACKBAR_CLASSA, WS_CHILD, false, false}, Kind::Slider},
        {{WC_TABCONTROLA, WS_CHILD, false, false}, Kind::PageTabList},
        {{"Edit", WS_CHILD | ES_READONLY, false, false}, Kind::Text},
        {{"Static", WS_CHILD | SS_LEFT, false, false}, Kind::Label},
        {{"Static", WS_CHILD | SS_ICON, false, false}, Kind::Filler},
        {{"Static", WS_CHILD | SS_SUNKEN, false, false}, Kind::Filler}, // the picture's frame
        {{"VistrelVideoWindow", WS_CHILD, false, false}, Kind::Picture},
        {{"#32770", WS_CHILD, false, false}, Kind::Panel}, // a dialog inside another
        {{"Unknown", WS_CHILD, false, false}, Kind::Panel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look.className + " " + std::to_string(c.look.style));
        EXPECT_EQ(kindOf(c.look), c.kind);
    }
}

TEST(WindowKind, OnlyControlsThatTakeTheFocusSaySo) {
    struct Case {
        Kind kind;
        DWORD style;
        bool focusable;
    };
    const Case cases[] = {
        {Kind::Slider, WS_TABSTOP, true},
        {Kind::PushButton, WS_TABSTOP, true},
        {Kind::RadioButton, 0, true}, // the arrows reach it without a tab stop
        {Kind::PageTabList, WS_TABSTOP, true},
        {Kind::Text, WS_TABSTOP | ES_READONLY, true},
        {Kind::Text, ES_READONLY, false}, // a value box that hands the focus on
        {Kind::Label, WS_TABSTOP, false},
        {Kind::Picture, 0, false},
        {Kind::Dialog, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(takesFocus(c.kind, c.style), c.focusable);
    }
}

} // namespace
