// Loading libTessvid, binding the entry-point table, and unloading.
#include <type_traits>

#include "shell/camera_library.h"
#include "win/kernel.h"

namespace {

constexpr UINT kTessvidValueId = 120;

} // namespace

const std::array<const char*, kEntryPointCount> kEntryPointNames = {
    "TS_Open",
    "TS_Close",
    "TS_GetBrightness",
    "TS_SetBrightness",
    "TS_GetContrast",
    "TS_SetContrast",
    "TS_GetHue",
    "TS_SetHue",
    "TS_GetColor",
    "TS_SetColor",
    "TS_GetSharpness",
    "TS_SetSharpness",
    "TS_GetExposure",
    "TS_SetExposure",
    "TS_GetAgc",
    "TS_SetAgc",
    "TS_GetShutter",
    "TS_SetShutter",
    "TS_GetWhiteBalance",
    "TS_SetWhiteBalance",
    "TS_GetPictureMode",
    "TS_SetPictureMode",
    "TS_GetMute",
    "TS_SetMute",
    "TS_GetShutdownRequest",
    "TS_SetShutdownRequest",
    "TS_GetCameraControl",
    "TS_SetCameraControl",
    "TS_SetDefaultRequest",
    "TS_GetCameraReady",
    "TS_GetPositionSw",
    "TS_GetCameraRevision",
    "TS_GetRomVersion",
    "TS_ShutterFreeze",
    "TS_SetMirrorInObverse",
    "TS_GetCameraDirection",
    "TS_SetHFlip",
    "TS_SetOverlayDefault",
    "TS_IsCameraAvailable",
};

// The list follows kEntryPointNames.
template <typename Self, typename Visitor>
void CCameraLibrary::forEachSlot(Self& self, Visitor&& visit) {
    std::size_t index = 0;
    auto each = [&](auto& slot) { visit(slot, index++); };
    each(self.m_TS_Open);
    each(self.m_TS_Close);
    each(self.m_TS_GetBrightness);
    each(self.m_TS_SetBrightness);
    each(self.m_TS_GetContrast);
    each(self.m_TS_SetContrast);
    each(self.m_TS_GetHue);
    each(self.m_TS_SetHue);
    each(self.m_TS_GetColor);
    each(self.m_TS_SetColor);
    each(self.m_TS_GetSharpness);
    each(self.m_TS_SetSharpness);
    each(self.m_TS_GetExposure);
    each(self.m_TS_SetExposure);
    each(self.m_TS_GetAgc);
    each(self.m_TS_SetAgc);
    each(self.m_TS_GetShutter);
    each(self.m_TS_SetShutter);
    each(self.m_TS_GetWhiteBalance);
    each(self.m_TS_SetWhiteBalance);
    each(self.m_TS_GetPictureMode);
    each(self.m_TS_SetPictureMode);
    each(self.m_TS_GetMute);
    each(self.m_TS_SetMute);
    each(self.m_TS_GetShutdownRequest);
    each(self.m_TS_SetShutdownRequest);
    each(self.m_TS_GetCameraControl);
    each(self.m_TS_SetCameraControl);
    each(self.m_TS_SetDefaultRequest);
    each(self.m_TS_GetCameraReady);
    each(self.m_TS_GetPositionSw);
    each(self.m_TS_GetCameraRevision);
    each(self.m_TS_GetRomVersion);
    each(self.m_TS_ShutterFreeze);
    each(self.m_TS_SetMirrorInObverse);
    each(self.m_TS_GetCameraDirection);
    each(self.m_TS_SetHFlip);
    each(self.m_TS_SetOverlayDefault);
    each(self.m_TS_IsCameraAvailable);
}

bool CCameraLibrary::BindLibrary() {
    char path[kLibraryPathSize] = {};
    if (!FindLibraryPath(kTessvidValueId, path))
        return false;
    m_module = LoadLibraryA(path);
    if (m_module == nullptr)
        return false;
    // A name the module lacks leaves its slot null; the operations using it become no-ops.
    forEachSlot(*this, [this](auto& slot, std::size_t index) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
            GetProcAddress(m_module, kEntryPointNames[index]));
    });
    return true;
}

bool CCameraLibrary::UnbindLibrary() {
    m_camera = nullptr;
    forEachSlot(*this, [](auto& slot, std::size_t) { slot = nullptr; });
    if (m_module == nullptr)
        return false;
    FreeLibrary(m_module);
    m_module = nullptr;
    return true;
}

bool CCameraLibrary::isSlotBound(std::size_t index) const {
    bool bound = false;
    forEachSlot(*this, [&](const auto& slot, std::size_t i) {
        if (i == index)
            bound = slot != nullptr;
    });
    return bound;
}
