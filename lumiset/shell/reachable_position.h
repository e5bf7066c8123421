// Where a remembered window position may put the main window: anywhere its caption can still be
// reached on the visible screen. A place that hides the caption (off the screen, or a number
// that was never a position) brings the whole window back onto the screen instead.
#pragma once

#include "win/windows.h"

// `stored` is the remembered top-left corner, `window` the window's size, `screen` the visible
// screen (the bounding rectangle of the monitors), `captionHeight` the frame and caption height.
POINT ReachablePosition(POINT stored, SIZE window, const RECT& screen, int captionHeight);
