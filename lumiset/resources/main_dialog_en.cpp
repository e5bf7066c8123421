// Dialog template 102, English layout: the preview on the left, the tabbed panel on the right.
// Template order is the tab order.
#include "resource_ids.h"
#include "resources.h"
#include "template_styles.h"

namespace {

using namespace styles;

const DialogItem kItems[] = {
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_BRIGHTNESS, kSlider, 0, 194, 28, 99, 10},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_CONTRAST, kSlider, 0, 194, 50, 99, 10},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_HUE, kSlider, 0, 194, 72, 99, 10},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_COLOR, kSlider, 0, 194, 94, 99, 10},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_SHARPNESS, kSlider, 0, 194, 116, 99, 10},
    {WC_BUTTONA, "Field", IDC_PM_FIELD, kFirstRadio, 0, 200, 30, 31, 10},
    {WC_BUTTONA, "Frame ( Interpolation )", IDC_PM_INTERPOLATED, kRadio, 0, 200, 40, 95, 10},
    {WC_BUTTONA, "Frame", IDC_PM_FRAME, kRadio, 0, 200, 50, 35, 10},
    {WC_BUTTONA, "Auto", IDC_WB_AUTO, kFirstRadio, 0, 185, 80, 29, 10},
    {WC_BUTTONA, "Indoor", IDC_WB_INDOOR, kRadio, 0, 214, 80, 34, 10},
    {WC_BUTTONA, "Outdoor", IDC_WB_OUTDOOR, kRadio, 0, 248, 80, 38, 10},
    {WC_BUTTONA, "Hold", IDC_WB_HOLD, kRadio, 0, 288, 80, 25, 10},
    {WC_BUTTONA, "Auto", IDC_EXP_AUTO, kFirstRadio, 0, 185, 111, 29, 10},
    {WC_BUTTONA, "1/100", IDC_EXP_100, kRadio, 0, 214, 110, 33, 10},
    {WC_BUTTONA, "Hold", IDC_EXP_HOLD, kRadio, 0, 248, 110, 32, 10},
    {WC_BUTTONA, "OK", IDOK, kDefaultButton, 0, 176, 134, 34, 12},
    {WC_BUTTONA, "Default", IDC_DEFAULT, kButton, 0, 212, 134, 34, 12},
    {WC_BUTTONA, "Cancel", IDCANCEL, kButton, 0, 248, 134, 34, 12},
    {WC_BUTTONA, "Help", IDC_HELP_BUTTON, kButton, 0, 284, 134, 34, 12},
    {WC_BUTTONA, "??", IDC_EXP_MANUAL, kRadio, 0, 128, 134, 25, 10},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_SHUTTER, kTickSlider, 0, 100, 134, 65, 10},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_AGC, kTickSlider, 0, 98, 136, 65, 10},
    {WC_STATICA, "White Balance", IDC_LABEL_WHITE_BALANCE, kLabel, 0, 180, 65, 110, 9},
    {WC_EDITA, "", IDC_BOX_BRIGHTNESS, kValueBox, 0, 294, 30, 15, 12},
    {WC_EDITA, "", IDC_BOX_CONTRAST, kValueBox, 0, 294, 51, 15, 12},
    {WC_EDITA, "", IDC_BOX_HUE, kValueBox, 0, 294, 74, 15, 12},
    {WC_EDITA, "", IDC_BOX_COLOR, kValueBox, 0, 294, 95, 15, 12},
    {WC_EDITA, "", IDC_BOX_SHARPNESS, kValueBox, 0, 294, 118, 18, 12},
    {WC_EDITA, "", IDC_BOX_SHUTTER, kTabStopValueBox, 0, 128, 134, 40, 12},
    {WC_EDITA, "", IDC_BOX_AGC, kTabStopValueBox, 0, 130, 134, 35, 12},
    {WC_TABCONTROLA, "Tab1", IDC_TAB, kTabs, 0, 176, 4, 142, 128},
    {WC_STATICA, "Brightness", IDC_LABEL_BRIGHTNESS, kLabel, 0, 180, 20, 110, 8},
    {WC_STATICA, "Contrast", IDC_LABEL_CONTRAST, kLabel, 0, 180, 42, 110, 8},
    {WC_STATICA, "Hue", IDC_LABEL_HUE, kLabel, 0, 180, 64, 110, 8},
    {WC_STATICA, "Color", IDC_LABEL_COLOR, kLabel, 0, 180, 86, 110, 8},
    {WC_STATICA, "Sharpness", IDC_LABEL_SHARPNESS, kLabel, 0, 180, 108, 110, 8},
    {WC_STATICA, "Shutter Speed", IDC_LABEL_SHUTTER_SPEED, kLabel, 0, 180, 95, 110, 9},
    {WC_STATICA, "???????", IDC_LABEL_SHUTTER, kLabel, 0, 86, 136, 80, 10},
    {WC_STATICA, "Field/Frame", IDC_LABEL_FIELD_FRAME, kLabel, 0, 180, 20, 110, 8},
    {WC_STATICA, "AGC", IDC_LABEL_AGC, kLabel, 0, 86, 134, 80, 10},
    {WC_BUTTONA, "<< ????", IDC_VIEW_TOGGLE, kHiddenButton, 0, 116, 132, 50, 15},
    {WC_STATICA, "", IDC_PREVIEW, kPreview, 0, 7, 7, 154, 125},
};
static_assert(std::size(kItems) == 42);

// The face is a name no font has, so the platform's default face gives the dialog units.
const DialogTemplate kTemplate{kMainDialog,
                               kMainDialogEx,
                               0,
                               0,
                               322,
                               150,
                               "Vistrel",
                               "????????",
                               9,
                               kItems,
                               static_cast<UINT>(std::size(kItems))};

} // namespace

const DialogTemplate& MainDialogTemplateEnglish() {
    return kTemplate;
}
