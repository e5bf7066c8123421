// The library-wide display flags and the display driver's overlay escape.
#pragma once

#include <atomic>
#include <cstdint>

#include "camera.h"

namespace tessvid {

// One set per loaded library, shared by every open handle's worker. Each flag is a single
// value written whole by the caller's thread and read whole by the workers.
struct DisplayFlags {
    std::atomic<std::uint32_t> freezeMode;
    std::atomic<IUnknown*> freezeTarget;
    std::atomic<std::uint32_t> mirrorMode;
};

DisplayFlags& displayFlags();

// Escape 4700 with one code; the result is not looked at.
void sendOverlayEscape(HDC dc, std::uint32_t code);

} // namespace tessvid
