// The children of a window in Z order, as the dialog manager and the radio buttons walk them.
#pragma once

#include <vector>

#include "user/dialogs/mnemonics.h"
#include "user/dialogs/navigation.h"
#include "win/user.h"

namespace platform::controls {

std::vector<HWND> childrenOf(HWND parent);
// Style, the WS_VISIBLE bit and the absence of WS_DISABLED of each window.
dialogs::Controls flagsOf(const std::vector<HWND>& windows);
// Each window's text, visibility and enabled state, as the mnemonic search reads them.
std::vector<dialogs::MnemonicCandidate> mnemonicCandidatesOf(const std::vector<HWND>& windows);
// The controls of the window's group among its siblings, itself included.
std::vector<HWND> groupOf(HWND control);

} // namespace platform::controls
