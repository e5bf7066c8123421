#include "panel_dialog.h"

#include "win/gdi.h"

namespace bench {
namespace {

constexpr DWORD kSlider = WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS;
constexpr DWORD kTickedSlider = WS_TABSTOP | TBS_AUTOTICKS;
// Page 1's radio buttons and labels start hidden, as when page 0 shows.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kLabel = WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kHiddenLabel = WS_GROUP | SS_LEFT;
constexpr DWORD kValue = WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kHiddenValue = ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP;

struct Place {
    short x, y, cx, cy;
};

struct Control {
    LPCSTR className;
    WORD id;
    DWORD style;
    const char* english;
    const char* japanese;
    Place englishPlace;
    Place japanesePlace;
};

// The panel's 42 controls in template order, with both layouts' texts and places.
const Control kControls[] = {
    {TRACKBAR_CLASSA, 1033, kSlider, "Slider1", "Slider1", {194, 28, 99, 10}, {221, 30, 99, 15}},
    {TRACKBAR_CLASSA, 1034, kSlider, "Slider1", "Slider1", {194, 50, 99, 10}, {221, 60, 99, 15}},
    {TRACKBAR_CLASSA, 1035, kSlider, "Slider1", "Slider1", {194, 72, 99, 10}, {221, 90, 99, 15}},
    {TRACKBAR_CLASSA, 1036, kSlider, "Slider1", "Slider1", {194, 94, 99, 10}, {221, 120, 99, 15}},
    {TRACKBAR_CLASSA, 1037, kSlider, "Slider1", "Slider1", {194, 116, 99, 10}, {221, 150, 99, 15}},
    {WC_BUTTONA, 1047, kFirstRadio, "Field", "フィールド", {200, 30, 31, 10}, {226, 30, 40, 10}},
    {WC_BUTTONA,
     1049,
     kRadio,
     "Frame ( Interpolation )",
     "フレーム(補間)",
     {200, 40, 95, 10},
     {226, 40, 59, 10}},
    {WC_BUTTONA, 1048, kRadio, "Frame", "フレーム", {200, 50, 35, 10}, {226, 50, 35, 10}},
    {WC_BUTTONA, 1044, kFirstRadio, "Auto", "オート", {185, 80, 29, 10}, {211, 90, 30, 10}},
    {WC_BUTTONA, 1043, kRadio, "Indoor", "屋内", {214, 80, 34, 10}, {241, 90, 25, 10}},
    {WC_BUTTONA, 1045, kRadio, "Outdoor", "屋外", {248, 80, 38, 10}, {266, 90, 25, 10}},
    {WC_BUTTONA, 1046, kRadio, "Hold", "ホールド", {288, 80, 25, 10}, {291, 90, 39, 10}},
    {WC_BUTTONA, 1050, kFirstRadio, "Auto", "オート", {185, 111, 29, 10}, {211, 131, 35, 10}},
    {WC_BUTTONA, 1051, kRadio, "1/100", "1/100", {214, 110, 33, 10}, {251, 131, 33, 10}},
    {WC_BUTTONA, 1053, kRadio, "Hold", "ホールド", {248, 110, 32, 10}, {291, 131, 40, 10}},
    {WC_BUTTONA, 1, kPush | BS_DEFPUSHBUTTON, "OK", "OK", {176, 134, 34, 12}, {201, 176, 32, 16}},
    {WC_BUTTONA, 1005, kPush, "Default", "標準に戻す", {212, 134, 34, 12}, {235, 176, 36, 16}},
    {WC_BUTTONA, 2, kPush, "Cancel", "ｷｬﾝｾﾙ", {248, 134, 34, 12}, {273, 176, 34, 16}},
    {WC_BUTTONA, 1063, kPush, "Help", "ヘルプ", {284, 134, 34, 12}, {309, 176, 32, 16}},
    {WC_BUTTONA, 1052, BS_RADIOBUTTON, "??", "手動", {128, 134, 25, 10}, {201, 160, 25, 10}},
    {TRACKBAR_CLASSA,
     1054,
     kTickedSlider,
     "Slider1",
     "Slider1",
     {100, 134, 65, 10},
     {231, 120, 65, 10}},
    {TRACKBAR_CLASSA,
     1055,
     kTickedSlider,
     "Slider1",
     "Slider1",
     {98, 136, 65, 10},
     {231, 145, 65, 10}},
    {WC_STATICA,
     1032,
     kHiddenLabel,
     "White Balance",
     "ホワイトバランス",
     {180, 65, 110, 9},
     {206, 75, 110, 10}},
    {WC_EDITA, 1038, kValue, "32", "32", {294, 30, 15, 12}, {321, 33, 15, 12}},
    {WC_EDITA, 1039, kValue, "32", "32", {294, 51, 15, 12}, {321, 63, 15, 12}},
    {WC_EDITA, 1040, kValue, "32", "32", {294, 74, 15, 12}, {321, 94, 15, 12}},
    {WC_EDITA, 1041, kValue, "32", "32", {294, 95, 15, 12}, {321, 124, 15, 12}},
    {WC_EDITA, 1042, kValue, "32", "32", {294, 118, 18, 12}, {321, 154, 15, 12}},
    {WC_EDITA, 1059, kHiddenValue, "", "", {128, 134, 40, 12}, {296, 150, 40, 12}},
    {WC_EDITA, 1058, kHiddenValue, "", "", {130, 134, 35, 12}, {296, 125, 35, 12}},
    {WC_TABCONTROLA,
     1022,
     WS_VISIBLE | WS_TABSTOP,
     "Tab1",
     "Tab1",
     {176, 4, 142, 128},
     {201, 5, 140, 165}},
    {WC_STATICA, 1023, kLabel, "Brightness", "明るさ", {180, 20, 110, 8}, {206, 20, 110, 10}},
    {WC_STATICA, 1024, kLabel, "Contrast", "コントラスト", {180, 42, 110, 8}, {206, 50, 110, 10}},
    {WC_STATICA, 1025, kLabel, "Hue", "色あい", {180, 64, 110, 8}, {206, 80, 110, 10}},
    {WC_STATICA, 1026, kLabel, "Color", "色の濃さ", {180, 86, 110, 8}, {206, 110, 110, 10}},
    {WC_STATICA,
     1027,
     kLabel,
     "Sharpness",
     "シャープネス",
     {180, 108, 110, 8},
     {206, 140, 110, 10}},
    {WC_STATICA,
     1028,
     kHiddenLabel,
     "Shutter Speed",
     "シャッタースピード",
     {180, 95, 110, 9},
     {206, 115, 110, 10}},
    {WC_STATICA,
     1029,
     kHiddenLabel,
     "???????",
     "シャッター速度",
     {86, 136, 80, 10},
     {221, 110, 80, 10}},
    {WC_STATICA,
     1030,
     kHiddenLabel,
     "Field/Frame",
     "フィールド/フレーム",
     {180, 20, 110, 8},
     {206, 20, 110, 10}},
    {WC_STATICA, 1031, kHiddenLabel, "AGC", "AGC", {86, 134, 80, 10}, {221, 135, 80, 10}},
    {WC_BUTTONA,
     1060,
     WS_TABSTOP,
     "<< ????",
     "<< 画面のみ",
     {116, 132, 50, 15},
     {140, 176, 50, 16}},
    {WC_STATICA,
     kPanelPreview,
     WS_VISIBLE | WS_GROUP | WS_BORDER | SS_SUNKEN,
     "",
     "",
     {7, 7, 154, 125},
     {7, 7, 186, 163}},
};

INT_PTR CALLBACK panelProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    static HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    if (message == WM_CTLCOLORSTATIC &&
        GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kPanelPreview) {
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
        return reinterpret_cast<INT_PTR>(blue);
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

} // namespace

PanelDialog panelDialog(bool japanese) {
    PanelDialog panel;
    for (const Control& c : kControls) {
        const Place& p = japanese ? c.japanesePlace : c.englishPlace;
        panel.items.push_back(DialogItem{c.className, japanese ? c.japanese : c.english, c.id,
                                         c.style, 0, p.x, p.y, p.cx, p.cy});
    }
    panel.dialogTemplate =
        DialogTemplate{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
                       WS_EX_APPWINDOW,
                       0,
                       0,
                       static_cast<short>(japanese ? 351 : 322),
                       static_cast<short>(japanese ? 195 : 150),
                       "Vistrel",
                       japanese ? "ＭＳ Ｐゴシック" : "????",
                       9,
                       panel.items.data(),
                       static_cast<UINT>(panel.items.size())};
    return panel;
}

HWND showPanel(const PanelDialog& panel) {
    HWND dialog =
        CreateDialogIndirectParamA(nullptr, &panel.dialogTemplate, nullptr, &panelProcedure, 0);
    if (dialog == nullptr) {
        return nullptr;
    }
    HWND tabs = GetDlgItem(dialog, 1022);
    const bool japanese = panel.dialogTemplate.fontFace[0] != '?';
    for (const char* text : {japanese ? "画質" : "Image", japanese ? "モード" : "Mode"}) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text);
        SendMessageA(tabs, TCM_INSERTITEMA, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0),
                     reinterpret_cast<LPARAM>(&item));
    }
    for (WORD id = 1033; id <= 1037; ++id) {
        SendMessageA(GetDlgItem(dialog, id), TBM_SETRANGE, FALSE, MAKELONG(0, 63));
        SendMessageA(GetDlgItem(dialog, id), TBM_SETPOS, FALSE, 32);
    }
    SetFocus(GetDlgItem(dialog, kPanelSlider));
    UpdateWindow(dialog);
    return dialog;
}

} // namespace bench
