#include "access/window_reading.h"

#include <unistd.h>

#include "access/names.h"
#include "user/controls/control_support.h"
#include "user/controls/siblings.h"
#include "win/dialog.h"
#include "win/user.h"

namespace platform::access {
namespace {

constexpr int kMessageTextId = 0xFFFF;

std::string classOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

Sibling siblingOf(HWND window) {
    Sibling sibling;
    sibling.kind = kindOfWindow(window);
    sibling.text = controls::windowText(window);
    GetWindowRect(window, &sibling.rect);
    sibling.visible = IsWindowVisible(window) != FALSE;
    return sibling;
}

} // namespace

bool isTopLevel(HWND window) {
    return (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_CHILD) == 0;
}

Kind kindOfWindow(HWND window) {
    WindowLook look;
    look.className = classOf(window);
    look.style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    look.topLevel = (look.style & WS_CHILD) == 0;
    look.hasMessageText = look.topLevel && GetDlgItem(window, kMessageTextId) != nullptr;
    return kindOf(look);
}

std::vector<HWND> shownTopLevelWindows() {
    std::vector<HWND> shown;
    const DWORD self = static_cast<DWORD>(getpid());
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == self && IsWindowVisible(window)) {
            shown.push_back(window);
        }
    }
    return shown;
}

std::string nameOfWindow(HWND window, Kind kind) {
    HWND parent = isTopLevel(window) ? nullptr : GetParent(window);
    if (parent == nullptr) {
        return withoutMnemonic(controls::windowText(window));
    }
    const auto children = controls::childrenOf(parent);
    std::vector<Sibling> siblings;
    std::size_t index = 0;
    for (HWND child : children) {
        if (child == window) {
            index = siblings.size();
        }
        siblings.push_back(siblingOf(child));
    }
    siblings[index].kind = kind;
    return nameOf(siblings, index);
}

std::string textsOfDialog(HWND dialog) {
    std::string texts;
    for (HWND child : controls::childrenOf(dialog)) {
        if (kindOfWindow(child) == Kind::Label && IsWindowVisible(child)) {
            const std::string text = withoutMnemonic(controls::windowText(child));
            if (!text.empty()) {
                texts += texts.empty() ? text : "\n" + text;
            }
        }
    }
    return texts;
}

} // namespace platform::access
