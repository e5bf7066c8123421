// The guarded wrappers the shell uses around the preview: availability, readiness, direction,
// mirror mode, horizontal flip and the overlay defaults.
#include "shell/camera_library.h"

namespace {

// TS_GetCameraReady already pauses inside the library, so the poll adds no pause of its own.
constexpr int kReadyPolls = 100;

} // namespace

bool CCameraLibrary::CheckAvailable() {
    if (m_TS_IsCameraAvailable == nullptr)
        return false;
    return m_TS_IsCameraAvailable() != 0;
}

bool CCameraLibrary::CheckReady() {
    if (m_TS_GetCameraReady == nullptr)
        return false;
    return m_TS_GetCameraReady(m_camera) != 0;
}

BYTE CCameraLibrary::WaitReadyAndGetDirection() {
    if (m_TS_GetCameraDirection == nullptr)
        return 0;
    for (int poll = 0; poll < kReadyPolls; ++poll) {
        if (CheckReady())
            break;
    }
    // Asked whether or not the camera became ready.
    return static_cast<BYTE>(m_TS_GetCameraDirection(m_camera));
}

DWORD CCameraLibrary::EnableMirror(BOOL on) {
    if (m_TS_SetMirrorInObverse == nullptr)
        return 0;
    return m_TS_SetMirrorInObverse(on);
}

void CCameraLibrary::SetHFlip(BOOL on) {
    if (m_TS_SetHFlip != nullptr)
        m_TS_SetHFlip(on);
}

void CCameraLibrary::RestoreOverlayDefault() {
    if (m_TS_SetOverlayDefault != nullptr)
        m_TS_SetOverlayDefault();
}
