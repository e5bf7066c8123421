// The help viewer's window class.
#pragma once

#include "win/user.h"

namespace platform::dialogs {

inline constexpr const char* kHelpViewerClass = "VistrelHelpViewer";

WNDPROC helpViewerProcedure();

} // namespace platform::dialogs
