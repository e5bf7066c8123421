#include <cstring>

#include "camera.h"
#include "open_handles.h"

bool TsIsValidHandle(TsCamera* handle) {
    // Null, never opened, or already closed: there is no record of ours to mark.
    if (handle == nullptr || !tessvid::isOpenHandle(handle)) {
        return false;
    }
    if (handle->size != tessvid::kRecordSize) {
        handle->status = tessvid::kStatusDamaged;
        return false;
    }
    return true;
}

namespace {

BOOL sendCommand(TsCamera* handle, DWORD code, const std::uint8_t* input, DWORD inputSize,
                 std::uint32_t* buffer) {
    if (!TsIsValidHandle(handle)) {
        return FALSE;
    }
    // The reply replaces the buffer only when the driver took the request.
    std::uint8_t in[3];
    std::memcpy(in, input, inputSize);
    std::uint8_t reply[4] = {};
    DWORD returned = 0;
    if (!DeviceIoControl(tessvid::toHandle(handle->device), code, in, inputSize, reply,
                         sizeof reply, &returned, nullptr)) {
        handle->status = tessvid::kStatusRefused;
        return FALSE;
    }
    *buffer = static_cast<std::uint32_t>(reply[0]) | static_cast<std::uint32_t>(reply[1]) << 8 |
              static_cast<std::uint32_t>(reply[2]) << 16 |
              static_cast<std::uint32_t>(reply[3]) << 24;
    handle->status = tessvid::kStatusOk;
    return TRUE;
}

} // namespace

BOOL TsCommand1(TsCamera* handle, std::uint32_t* buffer, std::uint8_t command) {
    const std::uint8_t input[] = {command};
    return sendCommand(handle, IOCTL_TS_COMMAND1, input, sizeof input, buffer);
}

BOOL TsCommand2(TsCamera* handle, std::uint32_t* buffer, std::uint8_t command) {
    const std::uint8_t input[] = {command, static_cast<std::uint8_t>(*buffer & 0xFF)};
    return sendCommand(handle, IOCTL_TS_COMMAND2, input, sizeof input, buffer);
}

BOOL TsCommand3(TsCamera* handle, std::uint32_t* buffer, std::uint8_t data, std::uint8_t command) {
    const std::uint8_t input[] = {command, static_cast<std::uint8_t>(*buffer & 0xFF), data};
    return sendCommand(handle, IOCTL_TS_COMMAND3, input, sizeof input, buffer);
}

BOOL TsEventRequest(TsCamera* handle, DWORD code, const void* input, DWORD inputSize) {
    DWORD returned = 0;
    if (!DeviceIoControl(tessvid::toHandle(handle->device), code, const_cast<void*>(input),
                         inputSize, nullptr, 0, &returned, nullptr)) {
        handle->status = tessvid::kStatusRefused;
        return FALSE;
    }
    handle->status = tessvid::kStatusOk;
    return TRUE;
}
