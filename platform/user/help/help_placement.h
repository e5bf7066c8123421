// Where the help viewer stood when it last closed, kept for the user in the registry:
// HKEY_CURRENT_USER\Software\Vistrel\Help Viewer, value "Placement", a REG_BINARY of the window
// rectangle (left, top, right, bottom as 32-bit numbers). One value, so it is saved whole.
#pragma once

#include <optional>

#include "platform/help_viewer.h"
#include "win/user.h"

namespace platform::help {

inline constexpr const char* kPlacementKey = kViewerKey;
inline constexpr const char* kPlacementValue = "Placement";

// The stored rectangle, when there is one that still fits on the screen.
std::optional<RECT> storedPlacement();
void storePlacement(const RECT& rect);

} // namespace platform::help
