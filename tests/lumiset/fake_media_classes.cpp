// libfake_media_classes.so: an in-process server that a test registers under the framework's
// filter graph or capture graph builder class to stand in for it. Each fake wraps the
// framework's own object and passes every call on, except:
//   - the filter graph refuses IID_IMediaControl;
//   - the capture graph builder answers a render to the default renderer (no renderer given)
//     with the HRESULT stored as the DWORD "DisplayRenderAnswer" under its class key, once
//     the render itself succeeded (S_OK when the value is absent).
#include <array>
#include <string>

#include "platform/com_module.h"
#include "platform/media/registration.h"
#include "win/media.h"
#include "win/ole.h"
#include "win/registry.h"

#define FAKE_MEDIA_API __attribute__((visibility("default")))

namespace {

using platform::ComPtr;

struct FakeModule {
    static constexpr const char* name = "fake_media_classes";
};

std::string classKey(REFCLSID clsid) {
    return "CLSID\\" + platform::media::guidText(clsid);
}

void writeServerPath(HKEY key, const std::string& path) {
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
}

// The framework's own object of a class this module is registered for: our server entry is
// blanked while it is created, so that the framework's class answers instead of us.
template <class Interface> ComPtr<Interface> createPlatformObject(REFCLSID clsid) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (classKey(clsid) + "\\InprocServer32").c_str(), 0,
                      KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return {};
    }
    const std::string ownPath =
        platform::media::modulePathOf(reinterpret_cast<const void*>(&classKey));
    writeServerPath(key, "");
    ComPtr<Interface> object;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC, platform::InterfaceTraits<Interface>::iid(),
                     object.putVoid());
    writeServerPath(key, ownPath);
    RegCloseKey(key);
    return object;
}

HRESULT displayRenderAnswer() {
    DWORD answer = S_OK;
    DWORD size = sizeof answer;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, classKey(CLSID_CaptureGraphBuilder).c_str(), 0, KEY_READ,
                      &key) == ERROR_SUCCESS) {
        RegQueryValueExA(key, "DisplayRenderAnswer", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&answer), &size);
        RegCloseKey(key);
    }
    return static_cast<HRESULT>(answer);
}

class RefusingGraph final : public platform::ComObject<IGraphBuilder>,
                            platform::ModuleObject<FakeModule> {
  public:
    explicit RefusingGraph(ComPtr<IGraphBuilder> inner) : inner_(std::move(inner)) {}

    HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* filter, LPCWSTR name) override {
        return inner_->AddFilter(filter, name);
    }
    HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter* filter) override {
        return inner_->RemoveFilter(filter);
    }
    HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters** filters) override {
        return inner_->EnumFilters(filters);
    }
    HRESULT STDMETHODCALLTYPE FindFilterByName(LPCWSTR name, IBaseFilter** filter) override {
        return inner_->FindFilterByName(name, filter);
    }
    HRESULT STDMETHODCALLTYPE ConnectDirect(IPin* output, IPin* input,
                                            const AM_MEDIA_TYPE* type) override {
        return inner_->ConnectDirect(output, input, type);
    }
    HRESULT STDMETHODCALLTYPE Disconnect(IPin* pin) override { return inner_->Disconnect(pin); }
    HRESULT STDMETHODCALLTYPE Connect(IPin* output, IPin* input) override {
        return inner_->Connect(output, input);
    }
    HRESULT STDMETHODCALLTYPE Render(IPin* output) override { return inner_->Render(output); }

  protected:
    HRESULT queryOther(REFIID iid, void** object) override {
        return iid == IID_IMediaControl ? E_NOINTERFACE : inner_->QueryInterface(iid, object);
    }

  private:
    ComPtr<IGraphBuilder> inner_;
};

class AnsweringBuilder final : public platform::ComObject<ICaptureGraphBuilder>,
                               platform::ModuleObject<FakeModule> {
  public:
    explicit AnsweringBuilder(ComPtr<ICaptureGraphBuilder> inner) : inner_(std::move(inner)) {}

    HRESULT STDMETHODCALLTYPE SetFiltergraph(IGraphBuilder* graph) override {
        return inner_->SetFiltergraph(graph);
    }
    HRESULT STDMETHODCALLTYPE GetFiltergraph(IGraphBuilder** graph) override {
        return inner_->GetFiltergraph(graph);
    }
    HRESULT STDMETHODCALLTYPE FindInterface(const GUID* category, IBaseFilter* filter, REFIID iid,
                                            void** object) override {
        return inner_->FindInterface(category, filter, iid, object);
    }
    HRESULT STDMETHODCALLTYPE RenderStream(const GUID* category, IUnknown* source,
                                           IBaseFilter* compressor,
                                           IBaseFilter* renderer) override {
        const HRESULT result = inner_->RenderStream(category, source, compressor, renderer);
        return renderer == nullptr && SUCCEEDED(result) ? displayRenderAnswer() : result;
    }

  private:
    ComPtr<ICaptureGraphBuilder> inner_;
};

ComPtr<IUnknown> createRefusingGraph() {
    auto inner = createPlatformObject<IGraphBuilder>(CLSID_FilterGraph);
    if (!inner) {
        return {};
    }
    return ComPtr<IUnknown>(platform::makeComObject<RefusingGraph>(inner)->identity());
}

ComPtr<IUnknown> createAnsweringBuilder() {
    auto inner = createPlatformObject<ICaptureGraphBuilder>(CLSID_CaptureGraphBuilder);
    if (!inner) {
        return {};
    }
    return ComPtr<IUnknown>(platform::makeComObject<AnsweringBuilder>(inner)->identity());
}

} // namespace

extern "C" {

FAKE_MEDIA_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    static const std::array<platform::ClassEntry, 2> classes = {{
        {&CLSID_FilterGraph, &createRefusingGraph},
        {&CLSID_CaptureGraphBuilder, &createAnsweringBuilder},
    }};
    return platform::getClassObject<FakeModule>(classes, clsid, iid, object);
}

FAKE_MEDIA_API HRESULT DllCanUnloadNow() {
    return platform::canUnloadModule<FakeModule>();
}
}
