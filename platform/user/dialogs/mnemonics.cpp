#include "user/dialogs/mnemonics.h"

#include <cctype>

namespace platform::dialogs {

std::string withoutMnemonic(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The Japanese form, "(&H)", goes whole.
        if (text[i] == '(' && i + 3 < text.size() && text[i + 1] == '&' && text[i + 3] == ')' &&
            text[i + 2] != '&') {
            i += 3;
            continue;
        }
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    // The blank left before a Japanese marker goes too.
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

char mnemonicOf(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i + 1]);
        return c < 0x80 && c > ' ' ? static_cast<char>(std::tolower(c)) : 0;
    }
    return 0;
}

std::optional<std::size_t> controlWithMnemonic(const std::vector<MnemonicCandidate>& controls,
                                               std::optional<std::size_t> from, char letter) {
    const auto c = static_cast<unsigned char>(letter);
    if (c >= 0x80 || c <= ' ' || controls.empty()) {
        return std::nullopt;
    }
    const char wanted = static_cast<char>(std::tolower(c));
    const std::size_t count = controls.size();
    const std::size_t start = from && *from < count ? *from + 1 : 0;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t i = (start + step) % count;
        const MnemonicCandidate& control = controls[i];
        if (control.visible && control.enabled && mnemonicOf(control.text) == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace platform::dialogs
