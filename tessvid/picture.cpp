// Brightness, contrast, hue, colour and sharpness: one whole-byte register each.
#include "registers.h"
#include "tessvid.h"

using namespace tessvid;

#define TS_PICTURE_ACCESSORS(Name, reg)                                                            \
    TESSVID_API DWORD TS_Get##Name(TsCamera* handle) {                                             \
        return readRegisterRetrying(handle, reg);                                                  \
    }                                                                                              \
    TESSVID_API DWORD TS_Set##Name(TsCamera* handle, int value) {                                  \
        return writeRegister(handle, reg, static_cast<std::uint8_t>(value & 0xFF));                \
    }

TS_PICTURE_ACCESSORS(Brightness, TS_REG_BRIGHTNESS)
TS_PICTURE_ACCESSORS(Contrast, TS_REG_CONTRAST)
TS_PICTURE_ACCESSORS(Hue, TS_REG_HUE)
TS_PICTURE_ACCESSORS(Color, TS_REG_COLOR)
TS_PICTURE_ACCESSORS(Sharpness, TS_REG_SHARPNESS)
