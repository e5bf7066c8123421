// Automation strings and variants: BSTR (UTF-16 with a byte-length prefix) and VARIANT.
#pragma once

#include "win/ole.h"

using BSTR = OLECHAR*;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_UI4 = 19,
};

#define DISP_E_TYPEMISMATCH (static_cast<HRESULT>(0x80020005L))
#define DISP_E_BADVARTYPE (static_cast<HRESULT>(0x80020008L))

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        std::int16_t iVal;
        LONG lVal;
        ULONG ulVal;
        BYTE bVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        // Sizes the union as on 64-bit Windows (a record: two pointers).
        void* recordParts[2];
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

extern "C" {

// A copy of the terminated string; null for a null argument or when memory runs out.
PLATFORM_API BSTR SysAllocString(const OLECHAR* text);
// `length` characters of `text` (or uninitialised ones for a null text), terminated.
PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
PLATFORM_API void SysFreeString(BSTR text);
PLATFORM_API UINT SysStringLen(BSTR text);
PLATFORM_API UINT SysStringByteLen(BSTR text);

PLATFORM_API void VariantInit(VARIANTARG* variant);
// Frees what the variant owns (its string, its interface reference) and makes it empty.
PLATFORM_API HRESULT VariantClear(VARIANTARG* variant);
}
