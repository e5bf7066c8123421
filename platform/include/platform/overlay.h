// The display driver's video overlay: the state that escape 4700 changes and that the video
// renderer applies to the picture, plus what tests need to watch the escape traffic.
#pragma once

#include <cstddef>
#include <vector>

#include "win/windef.h"

namespace platform {

// The display driver's private escape and the codes it carries, one per escape.
inline constexpr int kOverlayEscape = 4700;
enum OverlayCode : DWORD {
    kOverlayHFlipOn = 1,
    kOverlayHFlipOff = 2,
    kOverlayFreeze = 16,
    kOverlayUnfreeze = 32,
    kOverlaySingleBufferOn = 64,
    kOverlaySingleBufferOff = 128,
    kOverlayDefaults = 256,
};

struct OverlayState {
    bool hflip = false;
    bool frozen = false;
    bool singleBuffer = false;
};

// One escape 4700 as the driver received it: the code and the thread that sent it.
struct OverlayEscapeRecord {
    DWORD code;
    DWORD threadId;
};

// A consistent snapshot of the three switches, cheap enough to read for every frame.
PLATFORM_API OverlayState overlayState();

// The escapes 4700 received so far (the newest few thousand), oldest first.
PLATFORM_API std::vector<OverlayEscapeRecord> overlayEscapeLog();
// Answers the log and empties it.
PLATFORM_API std::vector<OverlayEscapeRecord> takeOverlayEscapeLog();
// Back to the defaults with an empty log, as after the driver's start.
PLATFORM_API void resetOverlay();

// Device contexts handed out by GetDC and not yet given back with ReleaseDC.
PLATFORM_API std::size_t takenDeviceContexts();

} // namespace platform
