// The capture filter as an in-process COM server of this library, and its installation.
#include <array>

#include "filter/capture_filter.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/install.h"
#include "platform/media/registration.h"

namespace glimmercam {
namespace {

// Registration and removal both build the device's instance key name from the same device path, so
// they address the same entry.
std::string videoInstanceName() {
    return interfaceKeyName(kVideoDevicePath);
}

} // namespace

bool installCaptureFilter(const std::string& modulePath) {
    // An empty path means this library's own path, as driverLibraryPath gives it.
    const std::string path = modulePath.empty() ? driverLibraryPath() : modulePath;
    // The device entry is written only after the server registration succeeds, since && stops at
    // the first failure; a failed device write leaves the server registration in place.
    return platform::media::registerInprocServer(kCaptureFilterClass, kCaptureFilterName, path) &&
           platform::media::registerCategoryDevice(CLSID_VideoInputDeviceCategory,
                                                   videoInstanceName(), kFriendlyName,
                                                   kCaptureFilterClass, kVideoDevicePath);
}

} // namespace glimmercam

extern "C" {

GLIMMERCAM_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    // The one class this server can create, with the function that makes a CaptureFilter for it.
    static const std::array<platform::ClassEntry, 1> classes = {{
        {&glimmercam::kCaptureFilterClass,
         &platform::createObject<glimmercam::filter::CaptureFilter>},
    }};
    return platform::getClassObject<glimmercam::filter::GlimmercamModule>(classes, clsid, iid,
                                                                          object);
}

GLIMMERCAM_API HRESULT DllCanUnloadNow() {
    return platform::canUnloadModule<glimmercam::filter::GlimmercamModule>();
}

GLIMMERCAM_API HRESULT DllRegisterServer() {
    return glimmercam::installCaptureFilter() ? S_OK : E_FAIL;
}

GLIMMERCAM_API HRESULT DllUnregisterServer() {
    // The device entry is removed first, and the server is unregistered only when that removal
    // succeeded; either failure answers E_FAIL.
    const bool device = platform::media::unregisterCategoryDevice(CLSID_VideoInputDeviceCategory,
                                                                  glimmercam::videoInstanceName());
    return device && platform::media::unregisterServer(glimmercam::kCaptureFilterClass) ? S_OK
                                                                                        : E_FAIL;
}
}
