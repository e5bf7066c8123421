// The Japanese string table. Names, registry paths and the help folder read the same as in
// the English table.
#include "resource_ids.h"
#include "resources.h"

namespace {

const platform::resources::StringEntry kStrings[] = {
    {IDS_ABOUTBOX, "Vistrel  のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    {IDS_TAB_IMAGE, "画質"},
    {IDS_TAB_PAGES, "設定ページ"},
    {IDS_TAB_MODE, "モード"},
    {IDS_ITEM_BRIGHTNESS, "明るさ"},
    {IDS_ITEM_CONTRAST, "ｺﾝﾄﾗｽﾄ"},
    {IDS_ITEM_HUE, "色あい"},
    {IDS_ITEM_COLOR, "色の濃さ"},
    {IDS_ITEM_SHARPNESS, "ｼｬｰﾌﾟﾈｽ"},
    {IDS_ITEM_FIELD_FRAME, "ﾌｨｰﾙﾄﾞ/ﾌﾚｰﾑ"},
    {IDS_ITEM_WHITE_BALANCE, "ﾎﾜｲﾄﾊﾞﾗﾝｽ"},
    {IDS_ITEM_SHUTTER_SPEED, "ｼｬｯﾀｰｽﾋﾟｰﾄﾞ"},
    {IDS_WHEEL_CAPTION, "カメラ設定"},
    {IDS_HINT_CONFIRM, "決定"},
    {IDS_HINT_PLUS, "+"},
    {IDS_HINT_MINUS, "-"},
    {IDS_PRODUCT_TITLE, "Vistrel"},
    {IDS_SHARED_DLLS_KEY, "Software\\Orvo Corporation\\Shared Info\\Shared DLLs"},
    {IDS_TURNIX_DLL, "Turnix.dll"},
    {IDS_TESSVID_DLL, "Tessvid.dll"},
    {IDS_HELP_FOLDER, "c:\\Program Files\\Orvo\\Camera Utility\\"},
    {IDS_NO_VIDEO_MEMORY,
     "現在設定されているディスプレイ解像度および色数ではビデオメモリが足りません。"},
    {IDS_PROGRAM_KEY, "Software\\Orvo Corporation\\Vistrel"},
    {IDS_POSITION_WITH_OVERLAY_LEFT, "WindowPositionWithOverlay_Left"},
    {IDS_POSITION_WITH_OVERLAY_TOP, "WindowPositionWithOverlay_Top"},
    {IDS_POSITION_NON_OVERLAY_LEFT, "WindowPositionNonOverlay_Left"},
    {IDS_POSITION_NON_OVERLAY_TOP, "WindowPositionNonOverlay_Top"},
    {IDS_BUTTON_OK, "OK"},
    {IDS_BUTTON_DEFAULT, "標準に戻す"},
    {IDS_BUTTON_CANCEL, "ｷｬﾝｾﾙ"},
    {IDS_BUTTON_HELP, "ﾍﾙﾌﾟ"},
    {IDS_STILL_SAVED, "%s を保存しました"},
    {IDS_STILL_NOT_SAVED, "写真を %s に保存できませんでした:\n%s。"},
    {IDS_STILL_NOT_READY, "カメラが 2 秒以内に写真を渡しませんでした"},
};

} // namespace

std::span<const platform::resources::StringEntry> StringTableJapanese() {
    return kStrings;
}
