// The dialog manager's walks through a dialog's controls: tab stops and groups. They work on
// the controls' styles and states in Z order (which is template order), so that the rules live
// apart from the windows they are applied to.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "win/windef.h"

namespace platform::dialogs {

struct ControlFlags {
    DWORD style;
    bool visible;
    bool enabled;
};

using Controls = std::vector<ControlFlags>;

// The next (or previous) visible, enabled WS_TABSTOP control after `from`, wrapping around;
// with no `from`, the first (or last) such control. `from` itself is the answer when no other
// control qualifies; none when there is no candidate at all.
std::optional<std::size_t> nextTabStop(const Controls& controls, std::optional<std::size_t> from,
                                       bool previous);

// The indexes of the group holding `index`: from the nearest WS_GROUP control at or before it
// (the first control when there is none) up to the next WS_GROUP control.
std::vector<std::size_t> groupOf(const Controls& controls, std::size_t index);

// The next (or previous) visible, enabled control of the group, wrapping around within it;
// `from` itself when there is no other.
std::size_t nextInGroup(const Controls& controls, std::size_t from, bool previous);

} // namespace platform::dialogs
