// The COM runtime: apartments per thread, and class objects from the platform's own classes or
// from in-process server modules registered under HKEY_CLASSES_ROOT "CLSID\{clsid}".
#include <mutex>
#include <string>
#include <vector>

#include "kernel/instance.h"
#include "media/builtin_classes.h"
#include "media/platform_module.h"
#include "media/reg_access.h"
#include "platform/media/registration.h"
#include "win/kernel.h"
#include "win/ole.h"

namespace platform::media {
namespace {

struct Apartment {
    unsigned depth = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
};
thread_local Apartment apartment;

// Server modules loaded for their classes; they stay until nothing of them is in use and the
// last apartment of the process ends (or CoFreeUnusedLibraries finds them idle).
class ServerModules {
  public:
    HRESULT classObject(const std::string& path, REFCLSID clsid, REFIID iid, void** object) {
        // The module is held by a load of its own while it is asked, so that a concurrent
        // unload cannot take it away mid-call.
        HMODULE module = LoadLibraryA(path.c_str());
        if (module == nullptr) {
            return CO_E_DLLNOTFOUND;
        }
        auto getClassObject =
            reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, DLL_GET_CLASS_OBJECT_NAME));
        if (getClassObject == nullptr) {
            FreeLibrary(module);
            return CO_E_ERRORINDLL;
        }
        keep(path);
        const HRESULT result = getClassObject(clsid, iid, object);
        FreeLibrary(module);
        return result;
    }

    void apartmentStarted() {
        std::lock_guard lock(mutex_);
        ++apartments_;
    }

    void apartmentEnded() {
        bool last = false;
        {
            std::lock_guard lock(mutex_);
            last = apartments_ > 0 && --apartments_ == 0;
        }
        if (last) {
            freeUnused();
        }
    }

    void freeUnused() {
        std::vector<HMODULE> idle;
        {
            std::lock_guard lock(mutex_);
            for (auto it = modules_.begin(); it != modules_.end();) {
                auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(
                    GetProcAddress(it->module, DLL_CAN_UNLOAD_NOW_NAME));
                // A module that cannot say stays loaded.
                if (canUnload != nullptr && canUnload() == S_OK) {
                    idle.push_back(it->module);
                    it = modules_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (HMODULE module : idle) {
            FreeLibrary(module);
        }
    }

  private:
    struct Loaded {
        std::string path;
        HMODULE module;
    };

    // The first use of a module loads it for the runtime's own keeping.
    void keep(const std::string& path) {
        std::lock_guard lock(mutex_);
        for (const auto& loaded : modules_) {
            if (loaded.path == path) {
                return;
            }
        }
        if (HMODULE module = LoadLibraryA(path.c_str())) {
            modules_.push_back({path, module});
        }
    }

    std::mutex mutex_;
    std::vector<Loaded> modules_;
    long apartments_ = 0;
};

ServerModules& serverModules() {
    return service<ServerModules>();
}

} // namespace
} // namespace platform::media

extern "C" {

PLATFORM_API HRESULT CoInitializeEx(LPVOID reserved, DWORD model) {
    using platform::media::apartment;
    if (reserved != nullptr) {
        return E_INVALIDARG;
    }
    const DWORD wanted =
        (model & COINIT_APARTMENTTHREADED) != 0 ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
    if (apartment.depth > 0) {
        if (apartment.model != wanted) {
            return RPC_E_CHANGED_MODE;
        }
        ++apartment.depth;
        return S_FALSE;
    }
    apartment.depth = 1;
    apartment.model = wanted;
    platform::media::serverModules().apartmentStarted();
    return S_OK;
}

PLATFORM_API HRESULT CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

PLATFORM_API void CoUninitialize() {
    using platform::media::apartment;
    if (apartment.depth == 0) {
        return;
    }
    if (--apartment.depth == 0) {
        platform::media::serverModules().apartmentEnded();
    }
}

PLATFORM_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID iid,
                                      LPVOID* object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    if (platform::media::apartment.depth == 0) {
        return CO_E_NOTINITIALIZED;
    }
    // Every class here is an in-process server; no other kind of server is registered.
    if ((context & CLSCTX_INPROC) == 0) {
        return REGDB_E_CLASSNOTREG;
    }
    // The registry decides first, as on Windows: a server registered for one of the
    // framework's own classes stands in for it. Those classes need no registration.
    const auto path = platform::media::readRegString(
        HKEY_CLASSES_ROOT, "CLSID\\" + platform::media::guidText(clsid) + "\\InprocServer32",
        nullptr);
    if (path && !path->empty()) {
        return platform::media::serverModules().classObject(*path, clsid, iid, object);
    }
    if (const auto* entry = platform::media::findBuiltinClass(clsid)) {
        auto factory =
            platform::makeComObject<platform::ClassFactory<platform::media::PlatformModule>>(
                entry->create);
        return factory->QueryInterface(iid, object);
    }
    return REGDB_E_CLASSNOTREG;
}

PLATFORM_API HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                                      LPVOID* object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT result = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                      reinterpret_cast<LPVOID*>(&factory));
    if (FAILED(result)) {
        return result;
    }
    result = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return result;
}

PLATFORM_API void CoFreeUnusedLibraries() {
    platform::media::serverModules().freeUnused();
}
}
