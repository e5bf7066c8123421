#include "access/names.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace platform::access {
namespace {

bool ownsText(Kind kind) {
    switch (kind) {
    case Kind::PushButton:
    case Kind::RadioButton:
    case Kind::CheckBox:
    case Kind::GroupBox:
    case Kind::Label:
    case Kind::PageTab:
    case Kind::Dialog:
    case Kind::Alert:
    case Kind::Frame:
    case Kind::List:
        return true;
    default:
        return false;
    }
}

bool isLabel(const Sibling& sibling) {
    return sibling.kind == Kind::Label && !withoutMnemonic(sibling.text).empty();
}

// How far the label lies from the control's top-left corner; none when it is below the
// control's top or right of it.
std::optional<long> distance(const RECT& label, const RECT& control) {
    if (label.top > control.top || label.left > control.left) {
        return std::nullopt;
    }
    const long down = std::max(0L, static_cast<long>(control.top - label.bottom));
    const long across = std::max(0L, static_cast<long>(control.left - label.right));
    return down + across;
}

} // namespace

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
    while (!out.empty() && (out.back() == ' ')) {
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
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : 0;
    }
    return 0;
}

std::size_t labelOf(const std::vector<Sibling>& siblings, std::size_t index) {
    const Sibling& control = siblings[index];
    if (index > 0 && isLabel(siblings[index - 1]) &&
        siblings[index - 1].visible == control.visible) {
        return index - 1;
    }
    std::size_t best = siblings.size();
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        const Sibling& label = siblings[i];
        if (i == index || !isLabel(label) || label.visible != control.visible) {
            continue;
        }
        if (auto far = distance(label.rect, control.rect); far && *far < bestDistance) {
            bestDistance = *far;
            best = i;
        }
    }
    return best;
}

std::string nameOf(const std::vector<Sibling>& siblings, std::size_t index) {
    const Sibling& control = siblings[index];
    if (ownsText(control.kind)) {
        return withoutMnemonic(control.text);
    }
    const std::size_t label = labelOf(siblings, index);
    return label < siblings.size() ? withoutMnemonic(siblings[label].text) : std::string();
}

} // namespace platform::access
