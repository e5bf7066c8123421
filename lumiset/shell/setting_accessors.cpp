// The per-setting operations of CCameraLibrary: read from the camera, write once, write under
// the retry rule, and load the driver's persisted value. Each tests its slot first; an unbound
// entry point makes the operation return 0 without calling anything.
#include "shell/camera_library.h"
#include "shell/driver_parameters.h"
#include "shell/retry_rule.h"

namespace {

constexpr LPCSTR kModeRegisterValue = "MutePictureExposureWhitebalance";

BYTE get(decltype(&TS_GetBrightness) getter, TsCamera* handle) {
    return getter != nullptr ? static_cast<BYTE>(getter(handle)) : 0;
}

BYTE applyOnce(CameraSetter setter, TsCamera* handle, BYTE value) {
    return setter != nullptr ? static_cast<BYTE>(setter(handle, value)) : 0;
}

BYTE applyWithRetry(CameraSetter setter, TsCamera* handle, BYTE value) {
    return setter != nullptr ? WriteWithRetry(setter, handle, value) : 0;
}

// One field of the persisted mode register; a missing value (255) gives 3 in every field.
BYTE loadModeField(int shift) {
    return static_cast<BYTE>((ReadDriverParameter(kModeRegisterValue) >> shift) & 3);
}

} // namespace

BYTE CCameraLibrary::GetBrightness() {
    return get(m_TS_GetBrightness, m_camera);
}
BYTE CCameraLibrary::ApplyBrightness(BYTE value) {
    return applyOnce(m_TS_SetBrightness, m_camera, value);
}
BYTE CCameraLibrary::SetBrightness(BYTE value) {
    return applyWithRetry(m_TS_SetBrightness, m_camera, value);
}
DWORD CCameraLibrary::LoadBrightness() {
    return ReadDriverParameter("Brightness");
}

BYTE CCameraLibrary::GetContrast() {
    return get(m_TS_GetContrast, m_camera);
}
BYTE CCameraLibrary::ApplyContrast(BYTE value) {
    return applyOnce(m_TS_SetContrast, m_camera, value);
}
BYTE CCameraLibrary::SetContrast(BYTE value) {
    return applyWithRetry(m_TS_SetContrast, m_camera, value);
}
DWORD CCameraLibrary::LoadContrast() {
    return ReadDriverParameter("Contrast");
}

BYTE CCameraLibrary::GetHue() {
    return get(m_TS_GetHue, m_camera);
}
BYTE CCameraLibrary::ApplyHue(BYTE value) {
    return applyOnce(m_TS_SetHue, m_camera, value);
}
BYTE CCameraLibrary::SetHue(BYTE value) {
    return applyWithRetry(m_TS_SetHue, m_camera, value);
}
DWORD CCameraLibrary::LoadHue() {
    return ReadDriverParameter("Hue");
}

BYTE CCameraLibrary::GetColor() {
    return get(m_TS_GetColor, m_camera);
}
BYTE CCameraLibrary::ApplyColor(BYTE value) {
    return applyOnce(m_TS_SetColor, m_camera, value);
}
BYTE CCameraLibrary::SetColor(BYTE value) {
    return applyWithRetry(m_TS_SetColor, m_camera, value);
}
DWORD CCameraLibrary::LoadColor() {
    return ReadDriverParameter("Color");
}

BYTE CCameraLibrary::GetSharpness() {
    return get(m_TS_GetSharpness, m_camera);
}
BYTE CCameraLibrary::ApplySharpness(BYTE value) {
    return applyOnce(m_TS_SetSharpness, m_camera, value);
}
BYTE CCameraLibrary::SetSharpness(BYTE value) {
    return applyWithRetry(m_TS_SetSharpness, m_camera, value);
}
DWORD CCameraLibrary::LoadSharpness() {
    return ReadDriverParameter("Sharpness");
}

BYTE CCameraLibrary::GetPictureMode() {
    return get(m_TS_GetPictureMode, m_camera);
}
BYTE CCameraLibrary::SetPictureMode(BYTE value) {
    return applyWithRetry(m_TS_SetPictureMode, m_camera, value);
}
BYTE CCameraLibrary::LoadPictureMode() {
    return loadModeField(4);
}

BYTE CCameraLibrary::GetWhiteBalance() {
    return get(m_TS_GetWhiteBalance, m_camera);
}
BYTE CCameraLibrary::SetWhiteBalance(BYTE value) {
    return applyWithRetry(m_TS_SetWhiteBalance, m_camera, value);
}
BYTE CCameraLibrary::LoadWhiteBalance() {
    return loadModeField(0);
}

BYTE CCameraLibrary::GetExposure() {
    return get(m_TS_GetExposure, m_camera);
}
BYTE CCameraLibrary::SetExposure(BYTE value) {
    return applyWithRetry(m_TS_SetExposure, m_camera, value);
}
BYTE CCameraLibrary::LoadExposure() {
    return loadModeField(2);
}

BYTE CCameraLibrary::SetDefaultRequest(BYTE value) {
    // Unbound: 0, which the Default command takes as success.
    return applyWithRetry(m_TS_SetDefaultRequest, m_camera, value);
}
