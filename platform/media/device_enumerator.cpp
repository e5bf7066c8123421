#include "media/device_enumerator.h"

#include <cstring>

#include "media/reg_access.h"
#include "media/text.h"
#include "platform/media/enumerator.h"
#include "platform/media/registration.h"
#include "win/oleauto.h"

namespace platform::media {
namespace {

HRESULT notFound() {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

// A value as a variant of its own type: strings as BSTR, numbers as VT_I4.
HRESULT toVariant(const RegValue& value, VARIANT& out) {
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ) {
        std::string text(value.data.begin(), value.data.end());
        while (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        const std::u16string wide = widen(text);
        BSTR bstr = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        if (bstr == nullptr) {
            return E_OUTOFMEMORY;
        }
        out.vt = VT_BSTR;
        out.bstrVal = bstr;
        return S_OK;
    }
    if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
        DWORD number = 0;
        std::memcpy(&number, value.data.data(), sizeof number);
        out.vt = VT_I4;
        out.lVal = static_cast<LONG>(number);
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

} // namespace

HRESULT DeviceEnumerator::CreateClassEnumerator(REFCLSID category, IEnumMoniker** monikers, DWORD) {
    if (monikers == nullptr) {
        return E_POINTER;
    }
    *monikers = nullptr;
    const std::string instances = "CLSID\\" + guidText(category) + "\\Instance";
    Enumerator<IEnumMoniker, IMoniker>::Items items;
    for (const auto& instance : regSubkeys(HKEY_CLASSES_ROOT, instances)) {
        items.push_back(makeComObject<DeviceMoniker>(
            instances + "\\" + instance, "@device:sw:" + guidText(category) + "\\" + instance));
    }
    if (items.empty()) {
        return S_FALSE; // the category holds no device
    }
    *monikers = makeComObject<Enumerator<IEnumMoniker, IMoniker>>(std::move(items)).detach();
    return S_OK;
}

HRESULT DeviceMoniker::BindToObject(IBindCtx*, IMoniker*, REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    const auto text = readRegString(HKEY_CLASSES_ROOT, key_, "CLSID");
    if (!text) {
        return notFound();
    }
    CLSID clsid{};
    if (!parseGuid(*text, clsid)) {
        return CO_E_CLASSSTRING;
    }
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

HRESULT DeviceMoniker::BindToStorage(IBindCtx*, IMoniker*, REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (!regKeyExists(HKEY_CLASSES_ROOT, key_)) {
        return notFound(); // the device was removed since it was enumerated
    }
    return makeComObject<DevicePropertyBag>(key_)->QueryInterface(iid, object);
}

HRESULT DeviceMoniker::GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = taskString(widen(displayName_));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT DevicePropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (name == nullptr || value == nullptr) {
        return E_POINTER;
    }
    const auto stored = readRegValue(HKEY_CLASSES_ROOT, key_, narrow(name).c_str());
    if (!stored) {
        return notFound();
    }
    const VARTYPE wanted = value->vt;
    VARIANT read{};
    if (const HRESULT hr = toVariant(*stored, read); FAILED(hr)) {
        return hr;
    }
    if (wanted != VT_EMPTY && wanted != read.vt && !(wanted == VT_UI4 && read.vt == VT_I4)) {
        VariantClear(&read);
        return DISP_E_TYPEMISMATCH;
    }
    if (wanted == VT_UI4) {
        read.vt = VT_UI4;
    }
    *value = read;
    return S_OK;
}

} // namespace platform::media
