#include "media/filter_graph.h"

#include <algorithm>
#include <cstdio>

#include "media/pins.h"
#include "media/video_renderer.h"
#include "platform/debug.h"
#include "platform/media/enumerator.h"

namespace platform::media {
namespace {

std::u16string numbered(const std::u16string& base, unsigned number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04u", number % 10000);
    std::u16string name = base + u" ";
    for (const char* d = digits; *d != 0; ++d) {
        name += static_cast<char16_t>(*d);
    }
    return name;
}

} // namespace

FilterGraph::~FilterGraph() {
    stopStreams();
    setFilterStates(State_Stopped);
    // Connected pins hold each other's filters: break every connection, then let go.
    for (auto& member : members_) {
        for (auto& pin : pinsOf(member.filter.get())) {
            pin->Disconnect();
        }
    }
    for (auto& member : members_) {
        member.filter->JoinFilterGraph(nullptr, nullptr);
    }
}

bool FilterGraph::contains(IUnknown* filter) {
    std::lock_guard lock(mutex_);
    return find(filter) != members_.end();
}

std::vector<FilterGraph::Member>::iterator FilterGraph::find(IUnknown* filter) {
    return std::find_if(members_.begin(), members_.end(), [&](const Member& member) {
        return sameObject(member.filter.get(), filter);
    });
}

std::u16string FilterGraph::uniqueName(LPCWSTR wanted, bool& renamed) const {
    const auto taken = [&](const std::u16string& name) {
        return std::any_of(members_.begin(), members_.end(),
                           [&](const Member& m) { return m.name == name; });
    };
    renamed = false;
    const std::u16string base = wanted != nullptr && wanted[0] != 0 ? wanted : u"Filter";
    if (wanted != nullptr && wanted[0] != 0 && !taken(base)) {
        return base;
    }
    renamed = wanted != nullptr && wanted[0] != 0;
    for (unsigned n = 1;; ++n) {
        std::u16string name = numbered(base, n);
        if (!taken(name)) {
            return name;
        }
    }
}

HRESULT FilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) {
    if (filter == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    if (find(filter) != members_.end()) {
        return E_INVALIDARG;
    }
    bool renamed = false;
    std::u16string unique = uniqueName(name, renamed);
    if (const HRESULT hr = filter->JoinFilterGraph(this, unique.c_str()); FAILED(hr)) {
        return hr;
    }
    members_.push_back({ComPtr<IBaseFilter>(filter), std::move(unique)});
    return renamed ? VFW_S_DUPLICATE_NAME : S_OK;
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* filter) {
    if (filter == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    auto it = find(filter);
    if (it == members_.end()) {
        return VFW_E_NOT_FOUND;
    }
    if (state_ != State_Stopped) {
        return VFW_E_NOT_STOPPED;
    }
    // A filter leaves with no connection left on either side.
    for (auto& pin : pinsOf(it->filter.get())) {
        if (auto peer = peerOf(pin.get())) {
            peer->Disconnect();
        }
        pin->Disconnect();
    }
    ComPtr<IBaseFilter> leaving = std::move(it->filter);
    members_.erase(it);
    leaving->JoinFilterGraph(nullptr, nullptr);
    return S_OK;
}

HRESULT FilterGraph::EnumFilters(IEnumFilters** filters) {
    if (filters == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    Enumerator<IEnumFilters, IBaseFilter>::Items items;
    for (const auto& member : members_) {
        items.push_back(member.filter);
    }
    *filters = makeComObject<Enumerator<IEnumFilters, IBaseFilter>>(std::move(items)).detach();
    return S_OK;
}

HRESULT FilterGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter) {
    if (name == nullptr || filter == nullptr) {
        return E_POINTER;
    }
    *filter = nullptr;
    std::lock_guard lock(mutex_);
    for (const auto& member : members_) {
        if (member.name == name) {
            *filter = ComPtr<IBaseFilter>(member.filter).detach();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT FilterGraph::ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) {
    if (output == nullptr || input == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    if (state_ != State_Stopped) {
        return VFW_E_NOT_STOPPED;
    }
    auto from = filterOf(output);
    auto to = filterOf(input);
    if (!from || !to || find(from.get()) == members_.end() || find(to.get()) == members_.end()) {
        return VFW_E_NOT_IN_GRAPH;
    }
    return output->Connect(input, type);
}

HRESULT FilterGraph::Disconnect(IPin* pin) {
    if (pin == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    if (state_ != State_Stopped) {
        return VFW_E_NOT_STOPPED;
    }
    return pin->Disconnect();
}

HRESULT FilterGraph::Connect(IPin* output, IPin* input) {
    // There are no converters to put between two pins: a connection is direct or none.
    const HRESULT hr = ConnectDirect(output, input, nullptr);
    return hr == VFW_E_NO_ACCEPTABLE_TYPES || hr == VFW_E_TYPE_NOT_ACCEPTED ? VFW_E_CANNOT_CONNECT
                                                                            : hr;
}

HRESULT FilterGraph::Render(IPin* output) {
    if (output == nullptr) {
        return E_POINTER;
    }
    if (directionOf(output) != PINDIR_OUTPUT) {
        return VFW_E_INVALID_DIRECTION;
    }
    if (peerOf(output)) {
        return VFW_E_ALREADY_CONNECTED;
    }
    std::lock_guard lock(mutex_);
    auto renderer = makeComObject<VideoRenderer>();
    if (const HRESULT hr = AddFilter(renderer.get(), u"Video Renderer"); FAILED(hr)) {
        return hr;
    }
    auto input = freePin(renderer.get(), PINDIR_INPUT);
    if (FAILED(ConnectDirect(output, input.get(), nullptr))) {
        RemoveFilter(renderer.get());
        return VFW_E_CANNOT_RENDER;
    }
    return S_OK;
}

HRESULT FilterGraph::setFilterStates(FILTER_STATE state) {
    HRESULT result = S_OK;
    for (auto& member : members_) {
        HRESULT hr = S_OK;
        switch (state) {
        case State_Stopped:
            hr = member.filter->Stop();
            break;
        case State_Paused:
            hr = member.filter->Pause();
            break;
        case State_Running:
            hr = member.filter->Run(0);
            break;
        }
        if (FAILED(hr) && SUCCEEDED(result)) {
            result = hr;
        }
    }
    return result;
}

void FilterGraph::startStreams() {
    for (auto& member : members_) {
        for (auto& pin : pinsOf(member.filter.get())) {
            if (directionOf(pin.get()) != PINDIR_OUTPUT) {
                continue;
            }
            if (auto pump = StreamPump::forPin(pin.get())) {
                pumps_.push_back(std::move(pump));
            }
        }
    }
    for (auto& pump : pumps_) {
        pump->start();
    }
}

void FilterGraph::stopStreams() {
    for (auto& pump : pumps_) {
        pump->stop();
    }
    pumps_.clear();
}

HRESULT FilterGraph::Run() {
    std::lock_guard lock(mutex_);
    if (state_ == State_Running) {
        return S_OK;
    }
    if (state_ == State_Stopped) {
        if (const HRESULT hr = setFilterStates(State_Paused); FAILED(hr)) {
            setFilterStates(State_Stopped);
            return hr;
        }
    }
    if (const HRESULT hr = setFilterStates(State_Running); FAILED(hr)) {
        setFilterStates(State_Stopped);
        state_ = State_Stopped;
        return hr;
    }
    state_ = State_Running;
    VISTREL_MARK("graph running");
    startStreams();
    return S_OK;
}

HRESULT FilterGraph::Pause() {
    std::lock_guard lock(mutex_);
    stopStreams();
    const HRESULT hr = setFilterStates(State_Paused);
    state_ = State_Paused;
    return hr;
}

HRESULT FilterGraph::Stop() {
    std::lock_guard lock(mutex_);
    // The streams end before any filter stops, so no sample reaches a stopped filter.
    stopStreams();
    const HRESULT hr = setFilterStates(State_Stopped);
    state_ = State_Stopped;
    return hr;
}

HRESULT FilterGraph::GetState(LONG, OAFilterState* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    *state = state_;
    return S_OK;
}

} // namespace platform::media
