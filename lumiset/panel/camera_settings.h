// The eight camera settings as the dialog keeps them, in the order every whole-record operation
// uses. Values are kept as loaded, unclamped.
#pragma once

#include "win/windef.h"

struct CameraSettings {
    BYTE brightness = 0;
    BYTE contrast = 0;
    BYTE hue = 0;
    BYTE color = 0;
    BYTE sharpness = 0;
    BYTE pictureMode = 0;
    BYTE whiteBalance = 0;
    BYTE exposure = 0;

    friend bool operator==(const CameraSettings&, const CameraSettings&) = default;
};
static_assert(sizeof(CameraSettings) == 8);
