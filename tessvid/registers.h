// Register reads and writes with the camera's busy rule: a read answering 255 means the camera
// is not ready; the retrying forms pause 25 ms between reads.
#pragma once

#include <cstdint>

#include "camera.h"

namespace tessvid {

constexpr DWORD kBusyPause = 25;
constexpr int kMaxBusyReads = 400;
constexpr int kMaxDirectionPolls = 399;

// One read of a register; answers the reply word (the primed register number if refused).
std::uint32_t readRegister(TsCamera* handle, std::uint8_t reg);
// Read-then-retry: up to 400 reads, a pause before each retry; 255 when all were busy.
std::uint32_t readRegisterRetrying(TsCamera* handle, std::uint8_t reg);
// Read-and-pause: every read is followed by a pause; false when all 400 reads were busy.
bool readRegisterPausing(TsCamera* handle, std::uint8_t reg, std::uint32_t& word);
// One write; answers byte 0 of the reply (of the primed register number if refused).
DWORD writeRegister(TsCamera* handle, std::uint8_t reg, std::uint8_t value);

// The power status byte: 0 when the camera is powered and usable. A refused request answers
// 255, so an unknown state never reads as usable.
DWORD powerStatus(TsCamera* handle);

// The field of `width` bits at `shift` in a register byte.
constexpr std::uint32_t field(std::uint32_t byte, unsigned shift, unsigned width) {
    return (byte >> shift) & ((1u << width) - 1);
}
// The byte with that field replaced by the low bits of `value`.
constexpr std::uint8_t withField(std::uint32_t byte, unsigned shift, unsigned width, int value) {
    const std::uint32_t mask = ((1u << width) - 1) << shift;
    return static_cast<std::uint8_t>((byte & ~mask & 0xFF) |
                                     ((static_cast<std::uint32_t>(value) << shift) & mask));
}

} // namespace tessvid
