// libcapturesink.so as an in-process COM server, and its registration.
#include <array>

#include "platform/media/registration.h"
#include "sink_filter.h"

namespace capturesink {

bool install(const std::string& modulePath) {
    const std::string path = modulePath.empty()
                                 ? platform::media::modulePathOf(reinterpret_cast<void*>(&install))
                                 : modulePath;
    return platform::media::registerInprocServer(kClass, kName, path);
}

} // namespace capturesink

extern "C" {

CAPTURESINK_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    static const std::array<platform::ClassEntry, 1> classes = {{
        {&capturesink::kClass, &platform::createObject<capturesink::SinkFilter>},
    }};
    return platform::getClassObject<capturesink::SinkModule>(classes, clsid, iid, object);
}

CAPTURESINK_API HRESULT DllCanUnloadNow() {
    return platform::canUnloadModule<capturesink::SinkModule>();
}

CAPTURESINK_API HRESULT DllRegisterServer() {
    return capturesink::install() ? S_OK : E_FAIL;
}

CAPTURESINK_API HRESULT DllUnregisterServer() {
    return platform::media::unregisterServer(capturesink::kClass) ? S_OK : E_FAIL;
}
}
