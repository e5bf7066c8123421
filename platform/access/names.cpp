#include "access/names.h"

#include <algorithm>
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
    case Kind::PageTabList: // the program gives the tab control a text of its own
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
