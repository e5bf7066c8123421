/*
 * Lists a parent's child windows in z-order and turns them into plain data that the dialogs
 * helpers work on. That data is style, visible and enabled flags for each window, or its text and
 * state for mnemonics. groupOf uses both sides: it builds the siblings' flags, asks
 * dialogs::groupOf for the indices in the control's group, and maps those indices back to handles,
 * which works because flagsOf keeps the list's order.
 */
#include "user/controls/siblings.h"

#include <algorithm>

#include "user/controls/control_support.h"

namespace platform::controls {

std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

dialogs::Controls flagsOf(const std::vector<HWND>& windows) {
    dialogs::Controls flags;
    flags.reserve(windows.size());
    for (HWND window : windows) {
        const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        // Visibility and enablement are read from the control's own style bits here.
        // mnemonicCandidatesOf instead asks IsWindowVisible and IsWindowEnabled.
        flags.push_back({style, (style & WS_VISIBLE) != 0, (style & WS_DISABLED) == 0});
    }
    return flags;
}

std::vector<dialogs::MnemonicCandidate> mnemonicCandidatesOf(const std::vector<HWND>& windows) {
    std::vector<dialogs::MnemonicCandidate> candidates;
    candidates.reserve(windows.size());
    for (HWND window : windows) {
        candidates.push_back(dialogs::MnemonicCandidate{windowText(window),
                                                        IsWindowVisible(window) != FALSE,
                                                        IsWindowEnabled(window) != FALSE});
    }
    return candidates;
}

std::vector<HWND> groupOf(HWND control) {
    const auto siblings = childrenOf(GetParent(control));
    const auto at = std::find(siblings.begin(), siblings.end(), control);
    // A control that is not among its parent's children forms a group on its own.
    if (at == siblings.end()) {
        return {control};
    }
    std::vector<HWND> group;
    for (std::size_t i :
         dialogs::groupOf(flagsOf(siblings), static_cast<std::size_t>(at - siblings.begin()))) {
        group.push_back(siblings[i]);
    }
    return group;
}

} // namespace platform::controls
