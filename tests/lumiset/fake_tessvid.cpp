// The partial stand-in for libTessvid (see fake_tessvid.h).
#include "fake_tessvid.h"

#include "tessvid.h"

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

faketessvid::State& state() {
    static faketessvid::State instance;
    return instance;
}

DWORD record(const char* name, TsCamera* handle, int value) {
    state().calls.push_back({name, handle, value});
    return 0;
}

DWORD reply(const char* name, TsCamera* handle, int value) {
    record(name, handle, value);
    faketessvid::State& s = state();
    if (s.replies.empty())
        return s.reply;
    const DWORD next = s.replies.front();
    s.replies.pop_front();
    return next;
}

} // namespace

FAKE_API faketessvid::State* FakeTessvid_State() {
    return &state();
}

#if FAKE_TESSVID_VARIANT != 2
TESSVID_API TsCamera* TS_Open(HWND, DWORD reserved) {
    record("TS_Open", nullptr, static_cast<int>(reserved));
    return state().openResult;
}
TESSVID_API DWORD TS_GetCameraDirection(TsCamera* handle) {
    record("TS_GetCameraDirection", handle, 0);
    return state().direction;
}
#endif

#if FAKE_TESSVID_VARIANT != 1
TESSVID_API BOOLEAN TS_GetCameraReady(TsCamera* handle) {
    record("TS_GetCameraReady", handle, 0);
    const std::size_t from = state().readyFromCall;
    return from != 0 && state().count("TS_GetCameraReady") >= from ? 1 : 0;
}
TESSVID_API DWORD TS_GetContrast(TsCamera* handle) {
    return record("TS_GetContrast", handle, 0);
}
TESSVID_API DWORD TS_SetContrast(TsCamera* handle, int value) {
    return reply("TS_SetContrast", handle, value);
}
#endif

TESSVID_API BOOL TS_Close(TsCamera* handle) {
    return record("TS_Close", handle, 0);
}
TESSVID_API DWORD TS_GetBrightness(TsCamera* handle) {
    record("TS_GetBrightness", handle, 0);
    return state().brightness;
}
TESSVID_API DWORD TS_SetBrightness(TsCamera* handle, int value) {
    return reply("TS_SetBrightness", handle, value);
}
TESSVID_API DWORD TS_SetHue(TsCamera* handle, int value) {
    return reply("TS_SetHue", handle, value);
}
TESSVID_API DWORD TS_SetColor(TsCamera* handle, int value) {
    return reply("TS_SetColor", handle, value);
}
TESSVID_API DWORD TS_SetSharpness(TsCamera* handle, int value) {
    return reply("TS_SetSharpness", handle, value);
}
TESSVID_API DWORD TS_SetPictureMode(TsCamera* handle, int value) {
    return reply("TS_SetPictureMode", handle, value);
}
TESSVID_API DWORD TS_SetWhiteBalance(TsCamera* handle, int value) {
    return reply("TS_SetWhiteBalance", handle, value);
}
TESSVID_API DWORD TS_SetExposure(TsCamera* handle, int value) {
    return reply("TS_SetExposure", handle, value);
}
TESSVID_API DWORD TS_SetDefaultRequest(TsCamera* handle, int value) {
    return reply("TS_SetDefaultRequest", handle, value);
}
TESSVID_API DWORD TS_SetHFlip(BOOL on) {
    return record("TS_SetHFlip", nullptr, on);
}
TESSVID_API BOOLEAN TS_IsCameraAvailable() {
    record("TS_IsCameraAvailable", nullptr, 0);
    return 1;
}
// Exported under a name the program does not bind, as the real library's extras are.
TESSVID_API DWORD TS_StopVideo(IUnknown*) {
    return record("TS_StopVideo", nullptr, 0);
}
