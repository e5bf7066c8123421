// Dialog template 102, Japanese layout: the same 42 controls in the same order as the English
// one, larger and in the Japanese Gothic face; OK also starts a group.
#include "resource_ids.h"
#include "resources.h"
#include "template_styles.h"

namespace {

using namespace styles;

const DialogItem kItems[] = {
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_BRIGHTNESS, kSlider, 0, 221, 30, 99, 15},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_CONTRAST, kSlider, 0, 221, 60, 99, 15},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_HUE, kSlider, 0, 221, 90, 99, 15},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_COLOR, kSlider, 0, 221, 120, 99, 15},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_SHARPNESS, kSlider, 0, 221, 150, 99, 15},
    {WC_BUTTONA, "フィールド", IDC_PM_FIELD, kFirstRadio, 0, 226, 30, 40, 10},
    {WC_BUTTONA, "フレーム(補間)", IDC_PM_INTERPOLATED, kRadio, 0, 226, 40, 59, 10},
    {WC_BUTTONA, "フレーム", IDC_PM_FRAME, kRadio, 0, 226, 50, 35, 10},
    {WC_BUTTONA, "オート", IDC_WB_AUTO, kFirstRadio, 0, 211, 90, 30, 10},
    {WC_BUTTONA, "屋内", IDC_WB_INDOOR, kRadio, 0, 241, 90, 25, 10},
    {WC_BUTTONA, "屋外", IDC_WB_OUTDOOR, kRadio, 0, 266, 90, 25, 10},
    {WC_BUTTONA, "ホールド", IDC_WB_HOLD, kRadio, 0, 291, 90, 39, 10},
    {WC_BUTTONA, "オート", IDC_EXP_AUTO, kFirstRadio, 0, 211, 131, 35, 10},
    {WC_BUTTONA, "1/100", IDC_EXP_100, kRadio, 0, 251, 131, 33, 10},
    {WC_BUTTONA, "ホールド", IDC_EXP_HOLD, kRadio, 0, 291, 131, 40, 10},
    {WC_BUTTONA, "OK", IDOK, kDefaultButton | WS_GROUP, 0, 201, 176, 32, 16},
    {WC_BUTTONA, "標準に戻す", IDC_DEFAULT, kButton, 0, 235, 176, 36, 16},
    {WC_BUTTONA, "ｷｬﾝｾﾙ", IDCANCEL, kButton, 0, 273, 176, 34, 16},
    {WC_BUTTONA, "ヘルプ", IDC_HELP_BUTTON, kButton, 0, 309, 176, 32, 16},
    {WC_BUTTONA, "手動", IDC_EXP_MANUAL, kRadio, 0, 201, 160, 25, 10},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_SHUTTER, kTickSlider, 0, 231, 120, 65, 10},
    {TRACKBAR_CLASSA, "Slider1", IDC_SLIDER_AGC, kTickSlider, 0, 231, 145, 65, 10},
    {WC_STATICA, "ホワイトバランス", IDC_LABEL_WHITE_BALANCE, kLabel, 0, 206, 75, 110, 10},
    {WC_EDITA, "", IDC_BOX_BRIGHTNESS, kValueBox, 0, 321, 33, 15, 12},
    {WC_EDITA, "", IDC_BOX_CONTRAST, kValueBox, 0, 321, 63, 15, 12},
    {WC_EDITA, "", IDC_BOX_HUE, kValueBox, 0, 321, 94, 15, 12},
    {WC_EDITA, "", IDC_BOX_COLOR, kValueBox, 0, 321, 124, 15, 12},
    {WC_EDITA, "", IDC_BOX_SHARPNESS, kValueBox, 0, 321, 154, 15, 12},
    {WC_EDITA, "", IDC_BOX_SHUTTER, kTabStopValueBox, 0, 296, 150, 40, 12},
    {WC_EDITA, "", IDC_BOX_AGC, kTabStopValueBox, 0, 296, 125, 35, 12},
    {WC_TABCONTROLA, "Tab1", IDC_TAB, kTabs, 0, 201, 5, 140, 165},
    {WC_STATICA, "明るさ", IDC_LABEL_BRIGHTNESS, kLabel, 0, 206, 20, 110, 10},
    {WC_STATICA, "コントラスト", IDC_LABEL_CONTRAST, kLabel, 0, 206, 50, 110, 10},
    {WC_STATICA, "色あい", IDC_LABEL_HUE, kLabel, 0, 206, 80, 110, 10},
    {WC_STATICA, "色の濃さ", IDC_LABEL_COLOR, kLabel, 0, 206, 110, 110, 10},
    {WC_STATICA, "シャープネス", IDC_LABEL_SHARPNESS, kLabel, 0, 206, 140, 110, 10},
    {WC_STATICA, "シャッタースピード", IDC_LABEL_SHUTTER_SPEED, kLabel, 0, 206, 115, 110, 10},
    {WC_STATICA, "シャッター速度", IDC_LABEL_SHUTTER, kLabel, 0, 221, 110, 80, 10},
    {WC_STATICA, "フィールド/フレーム", IDC_LABEL_FIELD_FRAME, kLabel, 0, 206, 20, 110, 10},
    {WC_STATICA, "AGC", IDC_LABEL_AGC, kLabel, 0, 221, 135, 80, 10},
    {WC_BUTTONA, "<< 画面のみ", IDC_VIEW_TOGGLE, kHiddenButton, 0, 140, 176, 50, 16},
    {WC_STATICA, "", IDC_PREVIEW, kPreview, 0, 7, 7, 186, 163},
};
static_assert(std::size(kItems) == 42);

const DialogTemplate kTemplate{kMainDialog,
                               kMainDialogEx,
                               0,
                               0,
                               351,
                               195,
                               "Vistrel",
                               "ＭＳ Ｐゴシック",
                               9,
                               kItems,
                               static_cast<UINT>(std::size(kItems))};

} // namespace

const DialogTemplate& MainDialogTemplateJapanese() {
    return kTemplate;
}
