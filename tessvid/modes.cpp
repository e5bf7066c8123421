// The mode and status registers (fields shared within a byte) and the power and direction
// commands.
#include "registers.h"
#include "tessvid.h"

using namespace tessvid;

namespace {

// Retrying getter of a field of the mode register: 255 itself when the camera stayed busy.
DWORD getModeField(TsCamera* handle, unsigned shift) {
    const std::uint32_t word = readRegisterRetrying(handle, TS_REG_MODE);
    // The mode register packs white balance, exposure and picture mode as 2-bit fields at shifts
    // 0, 2 and 4, with mute as one bit at shift 6.
    return word == kBusy ? kBusy : field(word, shift, 2);
}

// Read-and-pause setter of a field of the mode register.
DWORD setModeField(TsCamera* handle, unsigned shift, int value) {
    std::uint32_t word = 0;
    // A read that stays busy writes nothing and answers 255.
    if (!readRegisterPausing(handle, TS_REG_MODE, word)) {
        return kBusy;
    }
    // Only the low byte is kept and only the chosen field is replaced, so the neighbouring fields
    // are written back as read.
    return writeRegister(handle, TS_REG_MODE, withField(word & 0xFF, shift, 2, value));
}

// Getter and read-modify-write setter without busy handling.
DWORD getField(TsCamera* handle, std::uint8_t reg, unsigned shift, unsigned width) {
    return field(readRegister(handle, reg) & 0xFF, shift, width);
}

DWORD setField(TsCamera* handle, std::uint8_t reg, unsigned shift, unsigned width, int value) {
    const std::uint32_t byte = readRegister(handle, reg) & 0xFF;
    return writeRegister(handle, reg, withField(byte, shift, width, value));
}

} // namespace

TESSVID_API DWORD TS_GetWhiteBalance(TsCamera* handle) {
    return getModeField(handle, 0);
}
TESSVID_API DWORD TS_SetWhiteBalance(TsCamera* handle, int value) {
    return setModeField(handle, 0, value);
}
TESSVID_API DWORD TS_GetExposure(TsCamera* handle) {
    return getModeField(handle, 2);
}
TESSVID_API DWORD TS_SetExposure(TsCamera* handle, int value) {
    return setModeField(handle, 2, value);
}
TESSVID_API DWORD TS_GetPictureMode(TsCamera* handle) {
    return getModeField(handle, 4);
}
TESSVID_API DWORD TS_SetPictureMode(TsCamera* handle, int value) {
    return setModeField(handle, 4, value);
}

TESSVID_API DWORD TS_GetMute(TsCamera* handle) {
    return getField(handle, TS_REG_MODE, 6, 1);
}
TESSVID_API DWORD TS_SetMute(TsCamera* handle, int value) {
    return setField(handle, TS_REG_MODE, 6, 1, value);
}
TESSVID_API DWORD TS_GetShutter(TsCamera* handle) {
    return getField(handle, TS_REG_AGC_SHUTTER, 0, 3);
}
TESSVID_API DWORD TS_SetShutter(TsCamera* handle, int value) {
    return setField(handle, TS_REG_AGC_SHUTTER, 0, 3, value);
}
TESSVID_API DWORD TS_GetAgc(TsCamera* handle) {
    return getField(handle, TS_REG_AGC_SHUTTER, 4, 2);
}
TESSVID_API DWORD TS_SetAgc(TsCamera* handle, int value) {
    return setField(handle, TS_REG_AGC_SHUTTER, 4, 2, value);
}
TESSVID_API DWORD TS_GetShutdownRequest(TsCamera* handle) {
    return getField(handle, TS_REG_STATUS, 0, 1);
}
TESSVID_API DWORD TS_SetShutdownRequest(TsCamera* handle, int value) {
    return setField(handle, TS_REG_STATUS, 0, 1, value);
}
TESSVID_API DWORD TS_GetPositionSw(TsCamera* handle) {
    return getField(handle, TS_REG_STATUS, 2, 1);
}
TESSVID_API DWORD TS_GetCameraRevision(TsCamera* handle) {
    return getField(handle, TS_REG_REVISION, 0, 8);
}
TESSVID_API DWORD TS_GetRomVersion(TsCamera* handle) {
    return getField(handle, TS_REG_ROM_VERSION, 0, 8);
}
TESSVID_API DWORD TS_GetCameraControl(TsCamera* handle) {
    return getField(handle, TS_REG_CAMERA_CONTROL, 0, 8);
}

// Whole-byte writes with no read first.
TESSVID_API DWORD TS_SetDefaultRequest(TsCamera* handle, int value) {
    // Only bit 1 is set from the value; every other bit of the status byte is written as 0.
    return writeRegister(handle, TS_REG_STATUS, withField(0, 1, 1, value));
}
TESSVID_API DWORD TS_SetCameraControl(TsCamera* handle, int value) {
    // Values above 255 lose their upper bits.
    return writeRegister(handle, TS_REG_CAMERA_CONTROL, static_cast<std::uint8_t>(value & 0xFF));
}

// The ready flag is tested once, and the pause comes in every case.
TESSVID_API BOOLEAN TS_GetCameraReady(TsCamera* handle) {
    const std::uint32_t word = readRegister(handle, TS_REG_STATUS);
    Sleep(kBusyPause);
    // Ready is bit 1 of the status byte; a busy reading of 255 counts as not ready.
    return word == kBusy ? 0 : static_cast<BOOLEAN>(field(word, 1, 1));
}

TESSVID_API DWORD TS_SetCameraPowerStatus(TsCamera* handle, int value) {
    // A refused request leaves the buffer as primed, so the call then answers the requested value
    // itself.
    std::uint32_t buffer = static_cast<std::uint32_t>(value) & 0xFF;
    TsCommand2(handle, &buffer, TS_CMD_SET_POWER);
    return buffer & 0xFF;
}

TESSVID_API DWORD TS_GetCameraPowerStatus(TsCamera* handle) {
    return powerStatus(handle);
}

// The direction poll: the buffer is primed with 255 once, so refused requests poll on.
TESSVID_API DWORD TS_GetCameraDirection(TsCamera* handle) {
    std::uint32_t buffer = kBusy;
    // The wait is at most kMaxDirectionPolls pauses; the first reply other than 255 is returned
    // unmasked.
    for (int polls = 0; polls < kMaxDirectionPolls; ++polls) {
        TsCommand1(handle, &buffer, TS_CMD_GET_DIRECTION);
        Sleep(kBusyPause);
        if (buffer != kBusy) {
            return buffer;
        }
    }
    return kBusy;
}
