// The capture filter's private property set, applied through its IKsPropertySet.
#include "tessvid.h"

namespace {

const GUID kPropertySet = {
    0xA5E03C72, 0x6D19, 0x4B88, {0x8F, 0x2E, 0x37, 0xC9, 0x50, 0xB1, 0x4D, 0x0A}};

enum Property : DWORD {
    kCapture = 0,
    kCopyFrom = 1,
    kPicSavedStatus = 2,
    kCopyFromTakePic = 3,
    kStopVideo = 4,
    kStartVideo = 5,
    kDisableCapturePin = 6,
};

// Queries the property interface, runs one call on it and releases it whatever the outcome.
template <class Call> HRESULT withPropertySet(IUnknown* filter, Call call) {
    // Any failure of the query is reported as E_NOINTERFACE, whatever code it returned.
    if (filter == nullptr) {
        return E_POINTER;
    }
    IKsPropertySet* properties = nullptr;
    if (FAILED(filter->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&properties)))) {
        return E_NOINTERFACE;
    }
    const HRESULT result = call(properties);
    properties->Release();
    return result;
}

// The four-byte value is the whole data block, with no instance data; the HRESULT is reduced to 1
// on success and 0 on any failure.
DWORD setProperty(IUnknown* filter, DWORD id, DWORD data) {
    const HRESULT hr = withPropertySet(filter, [&](IKsPropertySet* p) {
        return p->Set(kPropertySet, id, nullptr, 0, &data, sizeof data);
    });
    return SUCCEEDED(hr) ? 1 : 0;
}

// Returns the byte count the filter reports; a failure and a successful call that returned nothing
// both give 0.
DWORD getProperty(IUnknown* filter, DWORD id, void* buffer, DWORD size) {
    DWORD returned = 0;
    const HRESULT hr = withPropertySet(filter, [&](IKsPropertySet* p) {
        return p->Get(kPropertySet, id, nullptr, 0, buffer, size, &returned);
    });
    return SUCCEEDED(hr) ? returned : 0;
}

} // namespace

// The data block of the capture, stop and start properties carries nothing; it is sent zeroed.
TESSVID_API DWORD TS_Capture(IUnknown* filter) {
    return setProperty(filter, kCapture, 0);
}

TESSVID_API DWORD TS_StopVideo(IUnknown* filter) {
    return setProperty(filter, kStopVideo, 0);
}

TESSVID_API DWORD TS_StartVideo(IUnknown* filter) {
    return setProperty(filter, kStartVideo, 0);
}

TESSVID_API DWORD TS_DisableCapturePin(IUnknown* filter, DWORD value) {
    return setProperty(filter, kDisableCapturePin, value);
}

TESSVID_API DWORD TS_CopyFrom(IUnknown* filter, void* buffer, DWORD size) {
    return getProperty(filter, kCopyFrom, buffer, size);
}

TESSVID_API DWORD TS_CopyFromTakePic(IUnknown* filter, void* buffer, DWORD size) {
    return getProperty(filter, kCopyFromTakePic, buffer, size);
}

// Unlike the copy calls, this one answers 1 or 0 rather than the byte count; savedStatus receives
// at most one DWORD.
TESSVID_API DWORD TS_GetPicSavedStatus(IUnknown* filter, DWORD* savedStatus) {
    DWORD returned = 0;
    const HRESULT hr = withPropertySet(filter, [&](IKsPropertySet* p) {
        return p->Get(kPropertySet, kPicSavedStatus, nullptr, 0, savedStatus, sizeof(DWORD),
                      &returned);
    });
    return SUCCEEDED(hr) ? 1 : 0;
}
