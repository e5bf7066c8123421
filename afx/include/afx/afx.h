// The dialog framework: application, windows, dialogs, controls and message maps.
#pragma once

#include "afx/app.h"
#include "afx/cmd_target.h"
#include "afx/controls.h"
#include "afx/dialog.h"
#include "afx/message_map.h"
#include "afx/wnd.h"
#include "win/windows.h"
