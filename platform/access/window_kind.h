// What a window is to an assistive tool, from what the window system knows of it: its class,
// its style and where it stands.
#pragma once

#include <string>

#include "win/windef.h"

namespace platform::access {

enum class Kind {
    Application,
    Dialog,
    Alert, // a message box
    Frame,
    Slider,
    PushButton,
    RadioButton,
    CheckBox,
    GroupBox,
    PageTabList,
    PageTab,
    Label,
    Text,
    Picture, // the live camera picture
    Filler,
    List, // the thumb wheel's status window
    Panel,
};

struct WindowLook {
    std::string className;
    DWORD style = 0;
    bool topLevel = false;
    bool hasMessageText = false; // a message box's text item
};

Kind kindOf(const WindowLook& look);

// Controls that take the focus when they are enabled and shown. A text box takes it only as a
// tab stop: the read-only boxes beside the sliders hand it on to their sliders.
bool takesFocus(Kind kind, DWORD style);

} // namespace platform::access
