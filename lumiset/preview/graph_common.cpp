// The first part of both recipes: COM, the capture graph builder, the camera's capture filter
// found among the video input devices by its friendly name, the filter graph, and the capture
// format fixed on the camera's capture pin.
#include <cstring>

#include "preview/preview_graph.h"
#include "win/codepage.h"
#include "win/ole.h"

namespace {

// The camera's own driver, and the generic kernel-streaming driver that can also carry it.
// A friendly name that goes on after either text still names the camera.
constexpr char kCameraName[] = "Orvo GLIMMERCAM Video Capture Device";
constexpr char kGenericName[] = "Quvexdrv WDM Video Capture";
constexpr int kNameBufferSize = 80;

bool namesCamera(const char* name) {
    return std::memcmp(name, kCameraName, sizeof kCameraName - 1) == 0 ||
           std::memcmp(name, kGenericName, sizeof kGenericName - 1) == 0;
}

// The device's friendly name in the ANSI code page, or an empty text when it cannot be read.
void readFriendlyName(IMoniker* moniker, char (&name)[kNameBufferSize]) {
    name[0] = '\0';
    IPropertyBag* bag = nullptr;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag,
                                      reinterpret_cast<void**>(&bag)))) {
        return;
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    if (bag->Read(u"FriendlyName", &value, nullptr) == S_OK) {
        WideCharToMultiByte(CP_ACP, 0, value.bstrVal, -1, name, kNameBufferSize, nullptr, nullptr);
        SysFreeString(value.bstrVal);
    }
    bag->Release();
}

} // namespace

int CPreviewGraph::BuildCommon(bool win9x) {
    CoInitialize(nullptr);
    if (FAILED(CoCreateInstance(CLSID_CaptureGraphBuilder, nullptr, CLSCTX_INPROC,
                                IID_ICaptureGraphBuilder,
                                reinterpret_cast<void**>(&m_captureBuilder)))) {
        return 0;
    }
    m_captureFilter = FindCamera();
    if (m_captureFilter == nullptr) {
        return 0;
    }
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&m_graph))) ||
        FAILED(m_captureBuilder->SetFiltergraph(m_graph)) ||
        FAILED(m_graph->AddFilter(m_captureFilter, nullptr)) ||
        FAILED(m_captureBuilder->FindInterface(&PIN_CATEGORY_CAPTURE, m_captureFilter,
                                               IID_IAMStreamConfig,
                                               reinterpret_cast<void**>(&m_streamConfig)))) {
        return 0;
    }
    return SetCaptureFormat(win9x);
}

IBaseFilter* CPreviewGraph::FindCamera() {
    ICreateDevEnum* devices = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICreateDevEnum, reinterpret_cast<void**>(&devices)))) {
        return nullptr;
    }
    IEnumMoniker* each = nullptr;
    const HRESULT listed = devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &each, 0);
    devices->Release();
    if (FAILED(listed) || each == nullptr) {
        return nullptr;
    }
    each->Reset();
    IBaseFilter* camera = nullptr;
    IMoniker* moniker = nullptr;
    ULONG fetched = 0;
    while (each->Next(1, &moniker, &fetched) == S_OK) {
        char name[kNameBufferSize] = {};
        readFriendlyName(moniker, name);
        const bool found = namesCamera(name);
        if (found) {
            // A failed bind leaves the filter null, which fails the build below.
            moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                  reinterpret_cast<void**>(&camera));
        }
        moniker->Release();
        if (found) {
            break;
        }
    }
    each->Release();
    return camera;
}
