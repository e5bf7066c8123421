#include "media/capture_graph_builder.h"

#include <string_view>

#include "media/filter_graph.h"
#include "media/graph_search.h"
#include "media/pins.h"
#include "media/smart_tee.h"
#include "media/video_renderer.h"
#include "platform/debug.h"

namespace platform::media {
namespace {

bool isCategory(const GUID* category, const GUID& wanted) {
    return category != nullptr && *category == wanted;
}

std::u16string pinName(IPin* pin) {
    PIN_INFO info{};
    if (pin == nullptr || FAILED(pin->QueryPinInfo(&info))) {
        return {};
    }
    if (info.pFilter != nullptr) {
        info.pFilter->Release();
    }
    return info.achName;
}

// The free output of the given name of the smart tee that `pin` feeds, if it feeds one.
ComPtr<IPin> freeTeeOutput(IPin* pin, std::u16string_view name) {
    auto filter = filterOf(peerOf(pin).get());
    CLSID clsid{};
    if (!filter || FAILED(filter->GetClassID(&clsid)) || clsid != CLSID_SmartTee) {
        return nullptr;
    }
    for (auto& out : pinsOf(filter.get())) {
        if (directionOf(out.get()) == PINDIR_OUTPUT && pinName(out.get()) == name &&
            !peerOf(out.get())) {
            return out;
        }
    }
    return nullptr;
}

} // namespace

CaptureGraphBuilder::CaptureGraphBuilder() {
    VISTREL_MARK("graph building");
}

HRESULT CaptureGraphBuilder::SetFiltergraph(IGraphBuilder* graph) {
    if (graph == nullptr) {
        return E_POINTER;
    }
    if (graph_) {
        return E_UNEXPECTED; // the builder works on one graph for its life
    }
    graph_ = ComPtr<IGraphBuilder>(graph);
    return S_OK;
}

HRESULT CaptureGraphBuilder::GetFiltergraph(IGraphBuilder** graph) {
    if (graph == nullptr) {
        return E_POINTER;
    }
    *graph = nullptr;
    if (const HRESULT hr = ensureGraph(); FAILED(hr)) {
        return hr;
    }
    *graph = ComPtr<IGraphBuilder>(graph_).detach();
    return S_OK;
}

HRESULT CaptureGraphBuilder::ensureGraph() {
    if (!graph_) {
        graph_ = makeComObject<FilterGraph>();
    }
    return S_OK;
}

bool CaptureGraphBuilder::inGraph(IUnknown* filter) {
    for (auto& each : filtersOf(graph_.get())) {
        if (sameObject(each.get(), filter)) {
            return true;
        }
    }
    return false;
}

HRESULT CaptureGraphBuilder::FindInterface(const GUID* category, IBaseFilter* filter, REFIID iid,
                                           void** object) {
    if (object == nullptr || filter == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (category == nullptr) {
        if (SUCCEEDED(filter->QueryInterface(iid, object))) {
            return S_OK;
        }
        if (SUCCEEDED(searchFromFilter(filter, PINDIR_OUTPUT, iid, object))) {
            return S_OK;
        }
        return searchFromFilter(filter, PINDIR_INPUT, iid, object);
    }
    if (*category == LOOK_DOWNSTREAM_ONLY) {
        return searchFromFilter(filter, PINDIR_OUTPUT, iid, object);
    }
    if (*category == LOOK_UPSTREAM_ONLY) {
        return searchFromFilter(filter, PINDIR_INPUT, iid, object);
    }
    auto pin = pinOfCategory(filter, *category);
    if (!pin) {
        return E_FAIL; // the filter has no pin of that category
    }
    return searchFromPin(pin.get(), iid, object);
}

HRESULT CaptureGraphBuilder::teeOutput(IPin* pin, const char16_t* output, ComPtr<IPin>& result) {
    auto tee = makeComObject<SmartTee>();
    if (const HRESULT hr = graph_->AddFilter(tee.get(), u"Smart Tee"); FAILED(hr)) {
        return hr;
    }
    auto input = freePin(tee.get(), PINDIR_INPUT);
    if (const HRESULT hr = graph_->ConnectDirect(pin, input.get(), nullptr); FAILED(hr)) {
        graph_->RemoveFilter(tee.get());
        return hr;
    }
    result = freeTeeOutput(pin, output);
    return result ? S_OK : E_UNEXPECTED;
}

HRESULT CaptureGraphBuilder::chooseSourcePin(const GUID* category, IUnknown* source,
                                             ComPtr<IPin>& pin, bool& previewThroughTee) {
    previewThroughTee = false;
    // The source may be a pin itself.
    if (SUCCEEDED(source->QueryInterface(IID_IPin, pin.putVoid()))) {
        if (directionOf(pin.get()) != PINDIR_OUTPUT) {
            return VFW_E_INVALID_DIRECTION;
        }
        return peerOf(pin.get()) ? VFW_E_ALREADY_CONNECTED : S_OK;
    }
    ComPtr<IBaseFilter> filter;
    if (FAILED(source->QueryInterface(IID_IBaseFilter, filter.putVoid()))) {
        return E_NOINTERFACE;
    }
    if (!inGraph(filter.get())) {
        return VFW_E_NOT_IN_GRAPH;
    }
    if (category == nullptr) {
        pin = freePin(filter.get(), PINDIR_OUTPUT);
        return pin ? S_OK : E_FAIL;
    }
    pin = pinOfCategory(filter.get(), *category);
    if (!pin && isCategory(category, PIN_CATEGORY_PREVIEW)) {
        // No preview pin: the preview comes from the capture pin through a tee.
        pin = pinOfCategory(filter.get(), PIN_CATEGORY_CAPTURE);
        previewThroughTee = static_cast<bool>(pin);
    }
    if (!pin) {
        return E_FAIL;
    }
    if (auto connected = peerOf(pin.get())) {
        // Already feeding a tee: its output of the same kind is the stream to render.
        const bool preview = isCategory(category, PIN_CATEGORY_PREVIEW);
        auto out = freeTeeOutput(pin.get(), preview ? u"Preview" : u"Capture");
        if (!out) {
            return VFW_E_ALREADY_CONNECTED;
        }
        pin = out;
        previewThroughTee = false;
    }
    return S_OK;
}

HRESULT CaptureGraphBuilder::connectToFilter(IPin* output, IBaseFilter* filter) {
    auto input = freePin(filter, PINDIR_INPUT);
    if (!input) {
        return VFW_E_CANNOT_CONNECT;
    }
    return graph_->Connect(output, input.get());
}

HRESULT CaptureGraphBuilder::RenderStream(const GUID* category, IUnknown* source,
                                          IBaseFilter* compressor, IBaseFilter* renderer) {
    if (source == nullptr) {
        return E_POINTER;
    }
    if (const HRESULT hr = ensureGraph(); FAILED(hr)) {
        return hr;
    }
    if ((compressor != nullptr && !inGraph(compressor)) ||
        (renderer != nullptr && !inGraph(renderer))) {
        return VFW_E_NOT_IN_GRAPH;
    }
    ComPtr<IPin> pin;
    bool previewThroughTee = false;
    if (const HRESULT hr = chooseSourcePin(category, source, pin, previewThroughTee); FAILED(hr)) {
        return hr;
    }
    // A capture stream shown on screen goes through a tee, which keeps it free for capture.
    const bool display = renderer == nullptr;
    const bool capturePin = categoryOf(pin.get()) == PIN_CATEGORY_CAPTURE;
    if (previewThroughTee || (display && compressor == nullptr && capturePin)) {
        ComPtr<IPin> preview;
        if (const HRESULT hr = teeOutput(pin.get(), u"Preview", preview); FAILED(hr)) {
            return hr;
        }
        pin = preview;
    }
    if (compressor != nullptr) {
        if (const HRESULT hr = connectToFilter(pin.get(), compressor); FAILED(hr)) {
            return hr;
        }
        pin = freePin(compressor, PINDIR_OUTPUT);
        if (!pin) {
            return VFW_E_CANNOT_CONNECT;
        }
    }
    ComPtr<IBaseFilter> target(renderer);
    const bool created = target == nullptr;
    if (created) {
        target = makeComObject<VideoRenderer>();
        if (const HRESULT hr = graph_->AddFilter(target.get(), u"Video Renderer"); FAILED(hr)) {
            return hr;
        }
    }
    if (const HRESULT hr = connectToFilter(pin.get(), target.get()); FAILED(hr)) {
        if (created) {
            graph_->RemoveFilter(target.get());
        }
        return hr;
    }
    return previewThroughTee ? VFW_S_NOPREVIEWPIN : S_OK;
}

} // namespace platform::media
