// libTessvid: the camera access library. The only module that talks to the camera's driver.
//
// Every function is exported with C linkage and bound by name at run time. Accessors take the
// handle that TS_Open returned and are called from one thread (the caller's window thread).
//
// Results of accessors whose driver request fails (null or damaged handle, refused request):
// the accessor goes on with its 4-byte value buffer as it was primed, so a getter answers the
// field taken from the register number it primed (or 255 for the direction poll) and a setter
// answers byte 0 of the primed buffer, the register number, which is non-zero for every
// register but brightness. Callers treat a non-zero setter result as "not yet done" and 255
// from a getter as "busy".
#pragma once

#include "win/com.h"
#include "win/windef.h"

// The camera handle: opaque to callers.
struct TsCamera;

#define TESSVID_API extern "C" __attribute__((visibility("default")))

// Handle.
TESSVID_API TsCamera* TS_Open(HWND window, DWORD reserved);
TESSVID_API BOOL TS_Close(TsCamera* handle);

// Picture quality: one byte each; a getter answers 255 when the camera stayed busy.
TESSVID_API DWORD TS_GetBrightness(TsCamera* handle);
TESSVID_API DWORD TS_SetBrightness(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetContrast(TsCamera* handle);
TESSVID_API DWORD TS_SetContrast(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetHue(TsCamera* handle);
TESSVID_API DWORD TS_SetHue(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetColor(TsCamera* handle);
TESSVID_API DWORD TS_SetColor(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetSharpness(TsCamera* handle);
TESSVID_API DWORD TS_SetSharpness(TsCamera* handle, int value);

// Modes and status. Setters answer byte 0 of the driver's reply to the write (0 = done).
TESSVID_API DWORD TS_GetExposure(TsCamera* handle);
TESSVID_API DWORD TS_SetExposure(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetAgc(TsCamera* handle);
TESSVID_API DWORD TS_SetAgc(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetShutter(TsCamera* handle);
TESSVID_API DWORD TS_SetShutter(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetWhiteBalance(TsCamera* handle);
TESSVID_API DWORD TS_SetWhiteBalance(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetPictureMode(TsCamera* handle);
TESSVID_API DWORD TS_SetPictureMode(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetMute(TsCamera* handle);
TESSVID_API DWORD TS_SetMute(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetShutdownRequest(TsCamera* handle);
TESSVID_API DWORD TS_SetShutdownRequest(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetCameraControl(TsCamera* handle);
TESSVID_API DWORD TS_SetCameraControl(TsCamera* handle, int value);
TESSVID_API DWORD TS_SetDefaultRequest(TsCamera* handle, int value);
TESSVID_API BOOLEAN TS_GetCameraReady(TsCamera* handle);
TESSVID_API DWORD TS_GetPositionSw(TsCamera* handle);
TESSVID_API DWORD TS_GetCameraRevision(TsCamera* handle);
TESSVID_API DWORD TS_GetRomVersion(TsCamera* handle);
TESSVID_API DWORD TS_SetCameraPowerStatus(TsCamera* handle, int value);
TESSVID_API DWORD TS_GetCameraPowerStatus(TsCamera* handle);
TESSVID_API DWORD TS_GetCameraDirection(TsCamera* handle);

// Availability: the camera exists and reports power status 0.
TESSVID_API BOOLEAN TS_IsCameraAvailable();

// The capture filter's private properties; `filter` is any interface of the capture filter.
TESSVID_API DWORD TS_Capture(IUnknown* filter);
TESSVID_API DWORD TS_CopyFrom(IUnknown* filter, void* buffer, DWORD size);
TESSVID_API DWORD TS_CopyFromTakePic(IUnknown* filter, void* buffer, DWORD size);
TESSVID_API DWORD TS_GetPicSavedStatus(IUnknown* filter, DWORD* savedStatus);
TESSVID_API DWORD TS_StopVideo(IUnknown* filter);
TESSVID_API DWORD TS_StartVideo(IUnknown* filter);
TESSVID_API DWORD TS_DisableCapturePin(IUnknown* filter, DWORD value);

// The display overlay; every one answers 1. Freeze and mirror modes are library-wide.
TESSVID_API DWORD TS_ShutterFreeze(IUnknown* target, BOOL on);
TESSVID_API DWORD TS_SetMirrorInObverse(BOOL on);
TESSVID_API DWORD TS_SetHFlip(BOOL on);
TESSVID_API DWORD TS_SetSingleBuffer(BOOL on);
TESSVID_API DWORD TS_SetOverlayDefault();
