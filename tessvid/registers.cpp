#include "registers.h"

namespace tessvid {

std::uint32_t readRegister(TsCamera* handle, std::uint8_t reg) {
    std::uint32_t buffer = reg;
    TsCommand2(handle, &buffer, TS_CMD_READ_REGISTER);
    return buffer;
}

std::uint32_t readRegisterRetrying(TsCamera* handle, std::uint8_t reg) {
    std::uint32_t word = readRegister(handle, reg);
    for (int reads = 1; word == kBusy && reads < kMaxBusyReads; ++reads) {
        Sleep(kBusyPause);
        word = readRegister(handle, reg);
    }
    return word;
}

bool readRegisterPausing(TsCamera* handle, std::uint8_t reg, std::uint32_t& word) {
    for (int reads = 0; reads < kMaxBusyReads; ++reads) {
        word = readRegister(handle, reg);
        Sleep(kBusyPause);
        if (word != kBusy) {
            return true;
        }
    }
    return false;
}

DWORD writeRegister(TsCamera* handle, std::uint8_t reg, std::uint8_t value) {
    std::uint32_t buffer = reg;
    TsCommand3(handle, &buffer, value, TS_CMD_WRITE_REGISTER);
    return buffer & 0xFF;
}

DWORD powerStatus(TsCamera* handle) {
    std::uint32_t buffer = kBusy;
    TsCommand1(handle, &buffer, TS_CMD_GET_POWER);
    return buffer & 0xFF;
}

} // namespace tessvid
