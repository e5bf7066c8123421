// The names an assistive tool reads: a control's own text without its mnemonic marker, or, for a
// control without a text of its own, its label. As dialogs name controls, the label is the
// static text just before the control in tab order; where the template puts its labels
// elsewhere, the nearest label above or to the left of it on the same page stands in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "access/window_kind.h"
#include "user/dialogs/mnemonics.h"
#include "win/user.h"

namespace platform::access {

struct Sibling {
    Kind kind = Kind::Panel;
    std::string text;
    RECT rect{};
    bool visible = false;
};

// The dialog manager owns the mnemonic marker; a name is read without it.
using dialogs::withoutMnemonic;

// The name of siblings[index], its siblings in tab order.
std::string nameOf(const std::vector<Sibling>& siblings, std::size_t index);

// The sibling that labels siblings[index], or none (siblings.size()).
std::size_t labelOf(const std::vector<Sibling>& siblings, std::size_t index);

} // namespace platform::access
