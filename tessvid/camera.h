// The camera handle record, the driver's control codes and commands, and the request layer.
#pragma once

#include <cstdint>

#include "win/windows.h"

// Nine 32-bit fields; handles travel as their 32-bit values.
struct TsCamera {
    std::uint32_t size;
    std::uint32_t device;
    std::uint32_t window;
    std::uint32_t event;
    std::uint32_t reserved;
    std::uint32_t eventMessage;
    std::uint32_t errorMessage;
    std::uint32_t worker;
    std::uint32_t status;
};
static_assert(sizeof(TsCamera) == 36);

namespace tessvid {

constexpr std::uint32_t kRecordSize = 36;

constexpr std::uint32_t kStatusOk = 0;
constexpr std::uint32_t kStatusRefused = 2;
constexpr std::uint32_t kStatusDamaged = 4;

constexpr std::uint8_t kBusy = 255;

inline HANDLE toHandle(std::uint32_t value) {
    return LongToHandle(static_cast<LONG>(value));
}
inline HWND toWindow(std::uint32_t value) {
    return static_cast<HWND>(toHandle(value));
}

} // namespace tessvid

#define IOCTL_TS_REGISTER_EVENT                                                                    \
    CTL_CODE(FILE_DEVICE_UNKNOWN, 0x800, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define IOCTL_TS_UNREGISTER_EVENT                                                                  \
    CTL_CODE(FILE_DEVICE_UNKNOWN, 0x801, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define IOCTL_TS_ENABLE_NOTIFY                                                                     \
    CTL_CODE(FILE_DEVICE_UNKNOWN, 0x802, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define IOCTL_TS_READ_NOTIFY CTL_CODE(FILE_DEVICE_UNKNOWN, 0x804, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define IOCTL_TS_COMMAND1 CTL_CODE(FILE_DEVICE_UNKNOWN, 0x808, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define IOCTL_TS_COMMAND2 CTL_CODE(FILE_DEVICE_UNKNOWN, 0x809, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define IOCTL_TS_COMMAND3 CTL_CODE(FILE_DEVICE_UNKNOWN, 0x80A, METHOD_BUFFERED, FILE_ANY_ACCESS)

#define TS_CMD_WRITE_CONTROL 0x81
#define TS_CMD_READ_CONTROL 0x82
#define TS_CMD_READ_REGISTER 0x8F
#define TS_CMD_WRITE_REGISTER 0x90
#define TS_CMD_SET_POWER 0x91
#define TS_CMD_GET_POWER 0x92
#define TS_CMD_GET_DIRECTION 0x93

#define TS_REG_BRIGHTNESS 0
#define TS_REG_CONTRAST 1
#define TS_REG_HUE 2
#define TS_REG_COLOR 3
#define TS_REG_SHARPNESS 4
#define TS_REG_MODE 5
#define TS_REG_AGC_SHUTTER 6
#define TS_REG_STATUS 7
#define TS_REG_REVISION 8
#define TS_REG_ROM_VERSION 9
#define TS_REG_CAMERA_CONTROL 16

#define TS_NOTIFY_SHUTTER 0x2000060u
#define TS_NOTIFY_DIRECTION 0x2000070u

#define TS_OVERLAY_ESCAPE 4700
#define TS_ESC_HFLIP_ON 1u
#define TS_ESC_HFLIP_OFF 2u
#define TS_ESC_FREEZE 16u
#define TS_ESC_UNFREEZE 32u
#define TS_ESC_SINGLE_BUFFER_ON 64u
#define TS_ESC_SINGLE_BUFFER_OFF 128u
#define TS_ESC_OVERLAY_DEFAULT 256u

// The camera's device interface class.
inline constexpr GUID kTsCameraInterfaceClass = {
    0x4C2D7E91, 0x3A6B, 0x4F10, {0x9E, 0x57, 0xB8, 0x1C, 0x04, 0xA3, 0xD2, 0x6F}};

// The request layer. A 4-byte value buffer is primed by the caller with the operand and
// receives the driver's reply; a refused request leaves it as primed.
bool TsIsValidHandle(TsCamera* handle);
BOOL TsCommand1(TsCamera* handle, std::uint32_t* buffer, std::uint8_t command);
BOOL TsCommand2(TsCamera* handle, std::uint32_t* buffer, std::uint8_t command);
BOOL TsCommand3(TsCamera* handle, std::uint32_t* buffer, std::uint8_t data, std::uint8_t command);

// One driver request with no value buffer, for the event requests; sets status 0 or 2.
BOOL TsEventRequest(TsCamera* handle, DWORD code, const void* input, DWORD inputSize);
