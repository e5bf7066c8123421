// What a COM server module needs: a count of its live objects and server locks (for
// DllCanUnloadNow), a class factory, and DllGetClassObject over a table of classes.
//
//   struct SinkModule { static constexpr const char* name = "capturesink"; };
//   class Sink final : public platform::ComObject<IBaseFilter>, platform::ModuleObject<SinkModule>
#pragma once

#include <atomic>
#include <span>

#include "platform/com_object.h"
#include "platform/media/interfaces.h"
#include "win/ole.h"

namespace platform {

// The count of a module's live objects and server locks, kept by the platform by module name.
PLATFORM_API std::atomic<long>& comModuleCount(const char* module);

// Counts an object of Module while it lives.
template <class Module> class ModuleObject {
  public:
    ModuleObject() { comModuleCount(Module::name).fetch_add(1); }
    ModuleObject(const ModuleObject&) : ModuleObject() {}
    ModuleObject& operator=(const ModuleObject&) = default;
    ~ModuleObject() { comModuleCount(Module::name).fetch_sub(1); }
};

template <class Module> HRESULT canUnloadModule() {
    return comModuleCount(Module::name).load() == 0 ? S_OK : S_FALSE;
}

// A class factory that creates objects with `create`, which answers an object holding one
// reference (or null when it cannot).
template <class Module>
class ClassFactory final : public ComObject<IClassFactory>, ModuleObject<Module> {
  public:
    using Create = ComPtr<IUnknown> (*)();
    explicit ClassFactory(Create create) : create_(create) {}

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (outer != nullptr) {
            return CLASS_E_NOAGGREGATION;
        }
        ComPtr<IUnknown> instance = create_();
        if (!instance) {
            return E_OUTOFMEMORY;
        }
        return instance->QueryInterface(iid, object);
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            comModuleCount(Module::name).fetch_add(1);
        } else {
            comModuleCount(Module::name).fetch_sub(1);
        }
        return S_OK;
    }

  private:
    Create create_;
};

struct ClassEntry {
    const CLSID* clsid;
    ComPtr<IUnknown> (*create)();
};

// DllGetClassObject over a module's table of classes.
template <class Module>
HRESULT getClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID iid,
                       void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    for (const auto& entry : classes) {
        if (*entry.clsid == clsid) {
            auto factory = makeComObject<ClassFactory<Module>>(entry.create);
            return factory->QueryInterface(iid, object);
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Creates a T as a class-table entry's answer.
template <class T> ComPtr<IUnknown> createObject() {
    ComPtr<T> object = makeComObject<T>();
    return ComPtr<IUnknown>(object->identity());
}

} // namespace platform
