// The English string table.
#include "resource_ids.h"
#include "resources.h"

namespace {

const platform::resources::StringEntry kStrings[] = {
    {IDS_ABOUTBOX, "&About Vistrel"},
    {IDS_TAB_IMAGE, "Image"},
    {IDS_TAB_PAGES, "Settings pages"},
    {IDS_TAB_MODE, "Mode"},
    {IDS_ITEM_BRIGHTNESS, "Brightness"},
    {IDS_ITEM_CONTRAST, "Contrast"},
    {IDS_ITEM_HUE, "Hue"},
    {IDS_ITEM_COLOR, "Color"},
    {IDS_ITEM_SHARPNESS, "Sharpness"},
    {IDS_ITEM_FIELD_FRAME, "Field/Frame"},
    {IDS_ITEM_WHITE_BALANCE, "WhiteBalance"},
    {IDS_ITEM_SHUTTER_SPEED, "ShutterSpeed"},
    {IDS_WHEEL_CAPTION, "Vistrel"},
    {IDS_HINT_CONFIRM, "OK"},
    {IDS_HINT_PLUS, "+"},
    {IDS_HINT_MINUS, "-"},
    {IDS_PRODUCT_TITLE, "Vistrel"},
    {IDS_SHARED_DLLS_KEY, "Software\\Orvo Corporation\\Shared Info\\Shared DLLs"},
    {IDS_TURNIX_DLL, "Turnix.dll"},
    {IDS_TESSVID_DLL, "Tessvid.dll"},
    {IDS_HELP_FOLDER, "c:\\Program Files\\Orvo\\Camera Utility\\"},
    {IDS_NO_VIDEO_MEMORY,
     "There is not enough video memory at this display resolution and number of colors."},
    {IDS_PROGRAM_KEY, "Software\\Orvo Corporation\\Vistrel"},
    {IDS_POSITION_WITH_OVERLAY_LEFT, "WindowPositionWithOverlay_Left"},
    {IDS_POSITION_WITH_OVERLAY_TOP, "WindowPositionWithOverlay_Top"},
    {IDS_POSITION_NON_OVERLAY_LEFT, "WindowPositionNonOverlay_Left"},
    {IDS_POSITION_NON_OVERLAY_TOP, "WindowPositionNonOverlay_Top"},
    {IDS_BUTTON_OK, "OK"},
    {IDS_BUTTON_DEFAULT, "Default"},
    {IDS_BUTTON_CANCEL, "Cancel"},
    {IDS_BUTTON_HELP, "Help"},
    {IDS_STILL_SAVED, "Saved %s"},
    {IDS_STILL_NOT_SAVED, "The picture could not be saved in %s:\n%s."},
    {IDS_STILL_NOT_READY, "the camera did not deliver the picture within 2 seconds"},
};

} // namespace

std::span<const platform::resources::StringEntry> StringTableEnglish() {
    return kStrings;
}
