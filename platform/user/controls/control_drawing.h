// The pixels of each control, one function per control or part. The controls call these from
// their WM_PAINT handling after every notification the paint involves, with everything the
// picture depends on. They draw nothing yet: pixels come with the drawing layer, which fills
// these bodies in and changes nothing else.
#pragma once

#include <string>
#include <vector>

#include "win/commctrl.h"

namespace platform::controls {

struct ButtonLook {
    DWORD style;
    UINT state; // BM_GETSTATE bits
    bool enabled;
    std::string text;
    HBRUSH background; // from the parent's WM_CTLCOLOR* answer, or null for the default
};
void drawButton(HDC dc, const RECT& client, const ButtonLook& look);

struct EditLook {
    DWORD style;
    bool enabled;
    bool focused;
    std::string text;
    DWORD selectionStart;
    DWORD selectionEnd;
    HBRUSH background;
};
void drawEdit(HDC dc, const RECT& client, const EditLook& look);

struct StaticLook {
    DWORD style;
    bool enabled;
    std::string text;
    HICON icon;
    HBRUSH background;
};
void drawStatic(HDC dc, const RECT& client, const StaticLook& look);

struct TrackbarLook {
    DWORD style;
    bool enabled;
    bool focused;
    int minimum;
    int maximum;
    int position;
    std::vector<int> tics; // values with a tick mark, drawn with TBS_AUTOTICKS
};
// One part (TBCD_CHANNEL, TBCD_TICS or TBCD_THUMB) in its rectangle.
void drawTrackbarPart(HDC dc, DWORD part, const RECT& rect, const TrackbarLook& look);
void drawFocusRectangle(HDC dc, const RECT& rect);

struct TabLook {
    std::string text;
    RECT rect;
    bool selected;
    bool focused;
};
void drawTabFrame(HDC dc, const RECT& client, const RECT& display);
void drawTab(HDC dc, const TabLook& tab);

} // namespace platform::controls
