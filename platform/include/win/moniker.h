// Monikers and property bags: how an installed device is named, described and bound to its
// object.
#pragma once

#include "win/oleauto.h"

struct IBindCtx;
struct IErrorLog;

extern "C" {
PLATFORM_API extern const IID IID_IMoniker;
PLATFORM_API extern const IID IID_IEnumMoniker;
PLATFORM_API extern const IID IID_IPropertyBag;
}

// Reads named values of an object's persistent description.
struct IPropertyBag : IUnknown {
    // A variant preset to a type asks for that type; VT_EMPTY takes the value's own type.
    STDMETHOD(Read)(LPCOLESTR name, VARIANT* value, IErrorLog* errorLog) = 0;

  protected:
    ~IPropertyBag() = default;
};

struct IMoniker : IUnknown {
    STDMETHOD(BindToObject)(IBindCtx* context, IMoniker* left, REFIID iid, void** object) = 0;
    STDMETHOD(BindToStorage)(IBindCtx* context, IMoniker* left, REFIID iid, void** object) = 0;
    // The moniker's name; the caller frees it with CoTaskMemFree.
    STDMETHOD(GetDisplayName)(IBindCtx* context, IMoniker* left, LPOLESTR* name) = 0;

  protected:
    ~IMoniker() = default;
};

struct IEnumMoniker : IUnknown {
    STDMETHOD(Next)(ULONG count, IMoniker** monikers, ULONG* fetched) = 0;
    STDMETHOD(Skip)(ULONG count) = 0;
    STDMETHOD(Reset)() = 0;
    STDMETHOD(Clone)(IEnumMoniker** copy) = 0;

  protected:
    ~IEnumMoniker() = default;
};
