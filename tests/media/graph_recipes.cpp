/*
 * Builds, runs and takes apart the capture preview graph the two ways the preview program does,
 * and adds small helpers for walking graphs, filters and pins. findDevice picks the camera from
 * the video input category by friendly name. PreviewGraph::build adds the camera to a new graph,
 * sets its format and renders its pins as the recipe says; start gives the renderer a window and
 * runs the graph; tearDown stops it, removes everything downstream of the camera and releases the
 * members. The members that build fills in order are the state that start, frames and tearDown
 * rely on, so start needs a build that got as far as the video window. Each helper returns an
 * owned reference, or a null one on failure.
 */
#include "graph_recipes.h"

#include <cstring>

#include "win/codepage.h"
#include "win/media.h"
#include "win/ole.h"
#include "win/oleauto.h"

namespace mediatest {
namespace {

const CLSID kCaptureSinkClass = {
    0xD81F4A36, 0x92C5, 0x4E07, {0xB1, 0xA8, 0x5C, 0x3E, 0x2F, 0x90, 0xB7, 0x64}};

// Returns an empty string when the bag cannot be bound or the name cannot be read as a string. The
// name is converted to the ANSI code page into a fixed 80-byte buffer, and strnlen keeps the
// result within that buffer.
std::string friendlyName(IMoniker* moniker) {
    ComPtr<IPropertyBag> bag;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.putVoid()))) {
        return {};
    }
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR;
    if (bag->Read(u"FriendlyName", &name, nullptr) != S_OK) {
        return {};
    }
    char buffer[80] = {};
    WideCharToMultiByte(CP_ACP, 0, name.bstrVal, -1, buffer, sizeof buffer, nullptr, nullptr);
    VariantClear(&name);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

// Frees a media type that GetFormat allocated: first the format block, then the optional IUnknown,
// then the structure itself. A null pointer is ignored.
void freeMediaType(AM_MEDIA_TYPE* type) {
    if (type == nullptr) {
        return;
    }
    if (type->cbFormat != 0) {
        CoTaskMemFree(type->pbFormat);
        type->pbFormat = nullptr;
        type->cbFormat = 0;
    }
    if (type->pUnk != nullptr) {
        type->pUnk->Release();
        type->pUnk = nullptr;
    }
    CoTaskMemFree(type);
}

} // namespace

ComPtr<IBaseFilter> findDevice(const std::string& name) {
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                IID_ICreateDevEnum, devices.putVoid()))) {
        return nullptr;
    }
    ComPtr<IEnumMoniker> each;
    // S_FALSE means an empty category and comes with no enumerator, so any result other than S_OK
    // ends the search.
    if (devices->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, each.put(), 0) != S_OK ||
        !each) {
        return nullptr;
    }
    each->Reset();
    IMoniker* moniker = nullptr;
    ULONG fetched = 0;
    while (each->Next(1, &moniker, &fetched) == S_OK) {
        auto owned = ComPtr<IMoniker>::adopt(moniker);
        // This is a prefix match, so "Orvo GLIMMERCAM" would find the camera too. An unreadable
        // name gives an empty string, which fails the comparison for any non-empty `name`, so such
        // devices are passed over.
        if (friendlyName(moniker).compare(0, name.size(), name) == 0) {
            ComPtr<IBaseFilter> filter;
            // The search stops at the first match even if binding fails, and in that case the
            // returned filter is null.
            moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.putVoid());
            return filter;
        }
    }
    return nullptr;
}

HRESULT PreviewGraph::build(Recipe recipe) {
    HRESULT hr = CoCreateInstance(CLSID_CaptureGraphBuilder, nullptr, CLSCTX_INPROC,
                                  IID_ICaptureGraphBuilder, builder.putVoid());
    if (FAILED(hr)) {
        return hr;
    }
    captureFilter = findDevice("Orvo GLIMMERCAM Video Capture Device");
    if (!captureFilter) {
        return E_FAIL;
    }
    // Each step runs only when the steps before it succeeded, and hr keeps the failing step's
    // result for the caller.
    if (FAILED(hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                     graph.putVoid())) ||
        FAILED(hr = builder->SetFiltergraph(graph.get())) ||
        FAILED(hr = graph->AddFilter(captureFilter.get(), nullptr)) ||
        FAILED(hr = builder->FindInterface(&PIN_CATEGORY_CAPTURE, captureFilter.get(),
                                           IID_IAMStreamConfig, streamConfig.putVoid()))) {
        return hr;
    }
    AM_MEDIA_TYPE* type = nullptr;
    if (FAILED(hr = streamConfig->GetFormat(&type))) {
        return hr;
    }
    // The format block of a video type is read as a VIDEOINFOHEADER and edited in place before it
    // is passed back through SetFormat.
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->pbFormat);
    const bool win9x = recipe == Recipe::Win9x;
    type->subtype = win9x ? MEDIASUBTYPE_YUY2 : MEDIASUBTYPE_RGB24;
    info->AvgTimePerFrame = 333333;
    info->bmiHeader.biWidth = 320;
    info->bmiHeader.biHeight = 240;
    info->bmiHeader.biBitCount = win9x ? 16 : 24;
    info->bmiHeader.biCompression = win9x ? 0x32595559 : 0;
    // Bytes per frame from the other fields: 320 × 240 × 24 / 8 = 230400 for the NT recipe, and
    // 320 × 240 × 16 / 8 = 153600 for YUY2.
    info->bmiHeader.biSizeImage =
        info->bmiHeader.biWidth * info->bmiHeader.biHeight * info->bmiHeader.biBitCount / 8;
    streamConfig->SetFormat(type);
    // The type returned by GetFormat is owned here and is freed whatever SetFormat answered.
    freeMediaType(type);

    if (win9x) {
        // The Win9x recipe renders the preview pin to a renderer, then ties the capture pin to a
        // capture sink that it adds itself. Here any result other than S_OK counts as failure,
        // including a success code such as S_FALSE, and becomes E_FAIL unless it is already an
        // error.
        if ((hr = builder->RenderStream(&PIN_CATEGORY_PREVIEW, captureFilter.get(), nullptr,
                                        nullptr)) != S_OK ||
            (hr = builder->FindInterface(&PIN_CATEGORY_PREVIEW, captureFilter.get(),
                                         IID_IVideoWindow, videoWindow.putVoid())) != S_OK ||
            FAILED(hr = graph->QueryInterface(IID_IMediaControl, mediaControl.putVoid())) ||
            (hr = CoCreateInstance(kCaptureSinkClass, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                                   captureSink.putVoid())) != S_OK ||
            (hr = graph->AddFilter(captureSink.get(), nullptr)) != S_OK) {
            return FAILED(hr) ? hr : E_FAIL;
        }
        hr = builder->RenderStream(&PIN_CATEGORY_CAPTURE, captureFilter.get(), nullptr,
                                   captureSink.get());
        return hr == S_OK ? S_OK : (FAILED(hr) ? hr : E_FAIL);
    }
    // The NT recipe renders the stream with no category; the graph test expects a smart tee and
    // then the renderer downstream of the capture filter. The window is found along the capture
    // pin, and only error codes fail here.
    if (FAILED(hr = builder->RenderStream(nullptr, captureFilter.get(), nullptr, nullptr)) ||
        FAILED(hr = builder->FindInterface(&PIN_CATEGORY_CAPTURE, captureFilter.get(),
                                           IID_IVideoWindow, videoWindow.putVoid())) ||
        FAILED(hr = graph->QueryInterface(IID_IMediaControl, mediaControl.putVoid()))) {
        return hr;
    }
    return S_OK;
}

// Needs the video window from a successful build. The window is sized to nothing while the graph
// starts and given its full size afterwards. `running` is set only when the graph and its control
// exist, but then whatever Run answers.
void PreviewGraph::start(HWND owner, LONG width, LONG height) {
    videoWindow->put_Owner(reinterpret_cast<OAHWND>(owner));
    videoWindow->put_WindowStyle(WS_CHILD);
    videoWindow->SetWindowPosition(0, 0, 0, 0);
    if (graph && mediaControl) {
        mediaControl->Run();
        running = true;
    }
    videoWindow->SetWindowPosition(0, 0, width, height);
}

// Walks depth first along output connections. Each downstream filter's own downstream filters are
// removed before it, so `removed` lists the farthest filters first. Only connections whose far pin
// is an input are followed, so called on a renderer this removes nothing and the walk never goes
// upstream; the filter passed in stays in the graph.
void PreviewGraph::removeDownstream(IBaseFilter* filter) {
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.put())) || !pins) {
        return;
    }
    pins->Reset();
    for (;;) {
        IPin* raw = nullptr;
        ULONG fetched = 0;
        if (pins->Next(1, &raw, &fetched) != S_OK) {
            break;
        }
        if (raw == nullptr) {
            continue;
        }
        auto pin = ComPtr<IPin>::adopt(raw);
        ComPtr<IPin> to;
        pin->ConnectedTo(to.put());
        if (!to) {
            continue;
        }
        PIN_INFO info{};
        // QueryPinInfo hands back an added reference to the owning filter, and it is released
        // below in every case.
        const HRESULT hr = to->QueryPinInfo(&info);
        if (hr == S_OK && info.dir == PINDIR_INPUT) {
            removeDownstream(info.pFilter);
            // Both ends are disconnected before the filter leaves the graph, once its own
            // downstream filters are already gone.
            graph->Disconnect(to.get());
            graph->Disconnect(pin.get());
            removed.push_back(classOf(info.pFilter));
            graph->RemoveFilter(info.pFilter);
        }
        if (info.pFilter != nullptr) {
            info.pFilter->Release();
        }
        // A peer pin that cannot be described ends the walk over this filter's remaining pins.
        if (hr != S_OK) {
            break;
        }
    }
}

// The order matters: the window is hidden and the graph stopped before any filter is disconnected
// or removed, and the members are released last. `removed` is left for the caller to read.
void PreviewGraph::tearDown() {
    if (videoWindow) {
        videoWindow->SetWindowPosition(0, 0, 0, 0);
    }
    if (running) {
        mediaControl->Stop();
        running = false;
    }
    if (captureFilter) {
        removeDownstream(captureFilter.get());
    }
    videoWindow.reset();
    mediaControl.reset();
    captureSink.reset();
    streamConfig.reset();
    graph.reset();
    captureFilter.reset();
    builder.reset();
}

// The renderer's frame access is reached through its video window interface. The result is null
// when there is no window or the window lacks the interface.
ComPtr<IVideoFrameAccess> PreviewGraph::frames() const {
    ComPtr<IVideoFrameAccess> access;
    if (videoWindow) {
        videoWindow->QueryInterface(IID_IVideoFrameAccess, access.putVoid());
    }
    return access;
}

// Empty for a null graph or a failed enumeration. Each filter comes from Next with a reference,
// which the vector adopts.
std::vector<ComPtr<IBaseFilter>> filtersOf(IGraphBuilder* graph) {
    std::vector<ComPtr<IBaseFilter>> filters;
    ComPtr<IEnumFilters> each;
    if (graph == nullptr || FAILED(graph->EnumFilters(each.put()))) {
        return filters;
    }
    IBaseFilter* filter = nullptr;
    ULONG fetched = 0;
    while (each->Next(1, &filter, &fetched) == S_OK) {
        filters.push_back(ComPtr<IBaseFilter>::adopt(filter));
    }
    return filters;
}

// All zeros when the filter is null or GetClassID does not fill it in.
CLSID classOf(IBaseFilter* filter) {
    CLSID clsid{};
    if (filter != nullptr) {
        filter->GetClassID(&clsid);
    }
    return clsid;
}

ComPtr<IPin> peerOf(IPin* pin) {
    ComPtr<IPin> peer;
    if (pin != nullptr && FAILED(pin->ConnectedTo(peer.put()))) {
        peer.reset();
    }
    return peer;
}

ComPtr<IBaseFilter> ownerOf(IPin* pin) {
    PIN_INFO info{};
    if (pin == nullptr || FAILED(pin->QueryPinInfo(&info))) {
        return nullptr;
    }
    // QueryPinInfo adds a reference to the owning filter, and the returned pointer takes it over,
    // so nothing is released here.
    return ComPtr<IBaseFilter>::adopt(info.pFilter);
}

ComPtr<IPin> pinNamed(IBaseFilter* filter, const char16_t* name) {
    ComPtr<IPin> pin;
    if (filter != nullptr) {
        filter->FindPin(name, pin.put());
    }
    return pin;
}

} // namespace mediatest
