// The system device enumerator: the devices of a media category, as installers registered them
// under HKEY_CLASSES_ROOT "CLSID\{category}\Instance\<instance>" (see registration.h).
#pragma once

#include <string>

#include "media/platform_module.h"
#include "platform/com_object.h"
#include "platform/media/interfaces.h"

namespace platform::media {

class DeviceEnumerator final : public ComObject<ICreateDevEnum>, PlatformObject {
  public:
    HRESULT STDMETHODCALLTYPE CreateClassEnumerator(REFCLSID category, IEnumMoniker** monikers,
                                                    DWORD flags) override;
};

// One registered device: its instance key. Its property bag reads the key's values; binding to
// an object creates the class named by its "CLSID" value.
class DeviceMoniker final : public ComObject<IMoniker>, PlatformObject {
  public:
    DeviceMoniker(std::string key, std::string displayName)
        : key_(std::move(key)), displayName_(std::move(displayName)) {}

    HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx* context, IMoniker* left, REFIID iid,
                                           void** object) override;
    HRESULT STDMETHODCALLTYPE BindToStorage(IBindCtx* context, IMoniker* left, REFIID iid,
                                            void** object) override;
    HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx* context, IMoniker* left,
                                             LPOLESTR* name) override;

  private:
    const std::string key_;
    const std::string displayName_;
};

class DevicePropertyBag final : public ComObject<IPropertyBag>, PlatformObject {
  public:
    explicit DevicePropertyBag(std::string key) : key_(std::move(key)) {}
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog* errorLog) override;

  private:
    const std::string key_;
};

} // namespace platform::media
