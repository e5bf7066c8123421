// Empty until the drawing layer arrives (see control_drawing.h); the controls' behaviour and
// notifications do not depend on what is drawn.
#include "user/controls/control_drawing.h"

namespace platform::controls {

void drawButton(HDC, const RECT&, const ButtonLook&) {}
void drawEdit(HDC, const RECT&, const EditLook&) {}
void drawStatic(HDC, const RECT&, const StaticLook&) {}
void drawTrackbarPart(HDC, DWORD, const RECT&, const TrackbarLook&) {}
void drawFocusRectangle(HDC, const RECT&) {}
void drawTabFrame(HDC, const RECT&, const RECT&) {}
void drawTab(HDC, const TabLook&) {}

} // namespace platform::controls
