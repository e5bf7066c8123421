// Mnemonics as dialog templates mark them: "&Default" underlines D, the Japanese "ヘルプ(&H)"
// adds the letter in brackets, "&&" is a plain ampersand. The dialog manager finds the control
// a letter belongs to; the accessibility names use the same reading to drop the marker.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dialogs {

// "&Default" → "Default", "ヘルプ(&H)" → "ヘルプ", "&&" → "&".
std::string withoutMnemonic(std::string_view text);

// The mnemonic's letter, lower case, or 0 (none, or not a plain ASCII character).
char mnemonicOf(std::string_view text);

// A dialog control as the mnemonic search sees it.
struct MnemonicCandidate {
    std::string text;
    bool visible = false;
    bool enabled = false;
};

// The next visible, enabled control after `from` (from the first with none) whose mnemonic is
// the letter, wrapping around, so that pressing a shared letter again moves on to the next
// control that has it; none when no control has it.
std::optional<std::size_t> controlWithMnemonic(const std::vector<MnemonicCandidate>& controls,
                                               std::optional<std::size_t> from, char letter);

} // namespace platform::dialogs
