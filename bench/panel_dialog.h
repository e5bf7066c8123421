// A dialog of the settings panel's size and make-up (322 x 150 dialog units in 9 points, 42
// controls: 7 sliders, 11 radio buttons, 5 push buttons, 10 labels, 7 value boxes, a tab
// control and a sunken preview area), for measuring and looking at painting.
#pragma once

#include <vector>

#include "win/commctrl.h"

namespace bench {

struct PanelDialog {
    std::vector<DialogItem> items;
    DialogTemplate dialogTemplate{};
};

// English or Japanese texts and face; the places are the English layout's.
PanelDialog panelDialog(bool japanese);
// The dialog shown and painted once, page 0's controls visible, the preview area blue.
HWND showPanel(const PanelDialog& panel);

constexpr WORD kPanelSlider = 1033;
constexpr WORD kPanelPreview = 1065;

} // namespace bench
