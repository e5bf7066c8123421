#include "display.h"

#include "tessvid.h"

namespace tessvid {

namespace {
// The flags are the library's own state by design: the event workers of every handle read
// them, and callers may set them before any handle is open.
constinit DisplayFlags flags{};
} // namespace

DisplayFlags& displayFlags() {
    return flags;
}

void sendOverlayEscape(HDC dc, std::uint32_t code) {
    ExtEscape(dc, TS_OVERLAY_ESCAPE, sizeof code, reinterpret_cast<LPCSTR>(&code), 0, nullptr);
}

namespace {

// Each overlay entry point takes its own device context of the whole screen.
void escapeOnScreen(std::uint32_t code) {
    HDC dc = GetDC(nullptr);
    sendOverlayEscape(dc, code);
    ReleaseDC(nullptr, dc);
}

// Clears the modes when the library is loaded.
__attribute__((constructor)) void clearDisplayFlags() {
    flags.freezeMode = 0;
    flags.freezeTarget = nullptr;
    flags.mirrorMode = 0;
}

} // namespace
} // namespace tessvid

using namespace tessvid;

TESSVID_API DWORD TS_SetHFlip(BOOL on) {
    escapeOnScreen(on ? TS_ESC_HFLIP_ON : TS_ESC_HFLIP_OFF);
    return 1;
}

TESSVID_API DWORD TS_SetSingleBuffer(BOOL on) {
    escapeOnScreen(on ? TS_ESC_SINGLE_BUFFER_ON : TS_ESC_SINGLE_BUFFER_OFF);
    return 1;
}

TESSVID_API DWORD TS_SetOverlayDefault() {
    escapeOnScreen(TS_ESC_OVERLAY_DEFAULT);
    return 1;
}

// The mode is written before the target, so a worker seeing freeze mode may still find no
// target and then skips the capture.
TESSVID_API DWORD TS_ShutterFreeze(IUnknown* target, BOOL on) {
    flags.freezeMode = static_cast<std::uint32_t>(on);
    if (on) {
        flags.freezeTarget = target;
        TS_SetSingleBuffer(1);
    } else {
        flags.freezeTarget = nullptr;
    }
    return 1;
}

TESSVID_API DWORD TS_SetMirrorInObverse(BOOL on) {
    flags.mirrorMode = static_cast<std::uint32_t>(on);
    if (on) {
        TS_SetSingleBuffer(1);
    }
    return 1;
}
