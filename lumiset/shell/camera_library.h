// CCameraLibrary: the program's run-time binding to libTessvid. The library is loaded from the
// full path that the installation records in the registry and called only through a table of
// 39 entry points bound by name. Every wrapper tests its slot first, so a missing library or a
// missing export makes the operation a no-op with a fixed default instead of a failure.
//
// Include directory: lumiset/ (so "shell/camera_library.h", "panel/camera_settings.h").
#pragma once

#include <array>
#include <cstddef>

#include "tessvid.h" // entry-point types only: the program never links against libTessvid
#include "win/windef.h"

// Size of the caller's buffer for FindLibraryPath.
inline constexpr std::size_t kLibraryPathSize = 256;

// Reads the full path of a library from the maker's shared-library key (resource string 118)
// under HKEY_LOCAL_MACHINE; `valueNameId` is the resource string naming the value (120 for
// libTessvid, 119 for the thumb-wheel library). `path` must hold kLibraryPathSize bytes. Only a
// REG_SZ value of at most 255 bytes is taken; there is no fallback to a bare file name.
bool FindLibraryPath(UINT valueNameId, char* path);

// The 39 entry points, in binding order (the order of the slots).
inline constexpr std::size_t kEntryPointCount = 39;
extern const std::array<const char*, kEntryPointCount> kEntryPointNames;

// The two messages of the binding, each in an OK box with the exclamation icon captioned with
// the application's name. Shown by the dialog when BindLibrary or OpenCamera answers false.
void ShowLibraryLoadError();
void ShowLibraryOpenError();

class CCameraLibrary {
  public:
    CCameraLibrary() = default;
    // Does not unload: unloading is the explicit UnbindLibrary.
    virtual ~CCameraLibrary() = default;
    CCameraLibrary(const CCameraLibrary&) = delete;
    CCameraLibrary& operator=(const CCameraLibrary&) = delete;

    // Binding (camera_library_binding.cpp).
    bool BindLibrary();
    bool UnbindLibrary();

    // Camera handle (camera_library_handle.cpp).
    bool OpenCamera(HWND window, DWORD reserved);
    void CloseCamera();

    // Shell wrappers (camera_library_wrappers.cpp).
    bool CheckAvailable();
    bool CheckReady();
    BYTE WaitReadyAndGetDirection();
    DWORD EnableMirror(BOOL on);
    void SetHFlip(BOOL on);
    void RestoreOverlayDefault();

    // Picture-quality settings (setting_accessors.cpp): Get reads the camera, Apply writes
    // once, Set writes under the retry rule, Load reads the driver's persisted value (255 when
    // missing). Results of Apply and Set are the camera's reply byte, 0 meaning done.
    BYTE GetBrightness();
    BYTE ApplyBrightness(BYTE value);
    BYTE SetBrightness(BYTE value);
    DWORD LoadBrightness();
    BYTE GetContrast();
    BYTE ApplyContrast(BYTE value);
    BYTE SetContrast(BYTE value);
    DWORD LoadContrast();
    BYTE GetHue();
    BYTE ApplyHue(BYTE value);
    BYTE SetHue(BYTE value);
    DWORD LoadHue();
    BYTE GetColor();
    BYTE ApplyColor(BYTE value);
    BYTE SetColor(BYTE value);
    DWORD LoadColor();
    BYTE GetSharpness();
    BYTE ApplySharpness(BYTE value);
    BYTE SetSharpness(BYTE value);
    DWORD LoadSharpness();

    // Mode settings: no one-attempt form. Load answers the field (0 to 3) of the persisted mode
    // register, 3 when it is missing.
    BYTE GetPictureMode();
    BYTE SetPictureMode(BYTE value);
    BYTE LoadPictureMode();
    BYTE GetWhiteBalance();
    BYTE SetWhiteBalance(BYTE value);
    BYTE LoadWhiteBalance();
    BYTE GetExposure();
    BYTE SetExposure(BYTE value);
    BYTE LoadExposure();

    // The factory-default request under the retry rule; 0 (success) when not bound.
    BYTE SetDefaultRequest(BYTE value);

    // State, for callers that check it and for tests.
    HMODULE module() const { return m_module; }
    TsCamera* camera() const { return m_camera; }
    // Whether slot `index` (binding order) holds an entry point.
    bool isSlotBound(std::size_t index) const;

  private:
    // Visits every slot with its index in binding order (const or not, as `self` is).
    template <typename Self, typename Visitor> static void forEachSlot(Self& self, Visitor&& visit);

    HMODULE m_module = nullptr;
    TsCamera* m_camera = nullptr;
    // The entry-point slots, in binding order.
    decltype(&TS_Open) m_TS_Open = nullptr;
    decltype(&TS_Close) m_TS_Close = nullptr;
    decltype(&TS_GetBrightness) m_TS_GetBrightness = nullptr;
    decltype(&TS_SetBrightness) m_TS_SetBrightness = nullptr;
    decltype(&TS_GetContrast) m_TS_GetContrast = nullptr;
    decltype(&TS_SetContrast) m_TS_SetContrast = nullptr;
    decltype(&TS_GetHue) m_TS_GetHue = nullptr;
    decltype(&TS_SetHue) m_TS_SetHue = nullptr;
    decltype(&TS_GetColor) m_TS_GetColor = nullptr;
    decltype(&TS_SetColor) m_TS_SetColor = nullptr;
    decltype(&TS_GetSharpness) m_TS_GetSharpness = nullptr;
    decltype(&TS_SetSharpness) m_TS_SetSharpness = nullptr;
    decltype(&TS_GetExposure) m_TS_GetExposure = nullptr;
    decltype(&TS_SetExposure) m_TS_SetExposure = nullptr;
    decltype(&TS_GetAgc) m_TS_GetAgc = nullptr;
    decltype(&TS_SetAgc) m_TS_SetAgc = nullptr;
    decltype(&TS_GetShutter) m_TS_GetShutter = nullptr;
    decltype(&TS_SetShutter) m_TS_SetShutter = nullptr;
    decltype(&TS_GetWhiteBalance) m_TS_GetWhiteBalance = nullptr;
    decltype(&TS_SetWhiteBalance) m_TS_SetWhiteBalance = nullptr;
    decltype(&TS_GetPictureMode) m_TS_GetPictureMode = nullptr;
    decltype(&TS_SetPictureMode) m_TS_SetPictureMode = nullptr;
    decltype(&TS_GetMute) m_TS_GetMute = nullptr;
    decltype(&TS_SetMute) m_TS_SetMute = nullptr;
    decltype(&TS_GetShutdownRequest) m_TS_GetShutdownRequest = nullptr;
    decltype(&TS_SetShutdownRequest) m_TS_SetShutdownRequest = nullptr;
    decltype(&TS_GetCameraControl) m_TS_GetCameraControl = nullptr;
    decltype(&TS_SetCameraControl) m_TS_SetCameraControl = nullptr;
    decltype(&TS_SetDefaultRequest) m_TS_SetDefaultRequest = nullptr;
    decltype(&TS_GetCameraReady) m_TS_GetCameraReady = nullptr;
    decltype(&TS_GetPositionSw) m_TS_GetPositionSw = nullptr;
    decltype(&TS_GetCameraRevision) m_TS_GetCameraRevision = nullptr;
    decltype(&TS_GetRomVersion) m_TS_GetRomVersion = nullptr;
    decltype(&TS_ShutterFreeze) m_TS_ShutterFreeze = nullptr;
    decltype(&TS_SetMirrorInObverse) m_TS_SetMirrorInObverse = nullptr;
    decltype(&TS_GetCameraDirection) m_TS_GetCameraDirection = nullptr;
    decltype(&TS_SetHFlip) m_TS_SetHFlip = nullptr;
    decltype(&TS_SetOverlayDefault) m_TS_SetOverlayDefault = nullptr;
    decltype(&TS_IsCameraAvailable) m_TS_IsCameraAvailable = nullptr;
};
