// The part every filter shares: its state, its place in a graph, its name and its pins.
#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com_object.h"
#include "platform/media/enumerator.h"
#include "platform/media/interfaces.h"
#include "platform/media/pin_base.h"

namespace platform::media {

template <class... Extra>
class FilterBase : public ComObject<IBaseFilter, Extra...>, public PinOwner {
  public:
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override {
        if (clsid == nullptr) {
            return E_POINTER;
        }
        *clsid = clsid_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Stop() override { return changeState(State_Stopped, 0); }
    HRESULT STDMETHODCALLTYPE Pause() override { return changeState(State_Paused, 0); }
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override {
        return changeState(State_Running, start);
    }
    HRESULT STDMETHODCALLTYPE GetState(DWORD, FILTER_STATE* state) override {
        if (state == nullptr) {
            return E_POINTER;
        }
        *state = state_.load();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override {
        if (pins == nullptr) {
            return E_POINTER;
        }
        typename Enumerator<IEnumPins, IPin>::Items items;
        for (std::size_t i = 0; i < pinCount(); ++i) {
            items.emplace_back(pin(i));
        }
        *pins = makeComObject<Enumerator<IEnumPins, IPin>>(std::move(items)).detach();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** found) override {
        if (id == nullptr || found == nullptr) {
            return E_POINTER;
        }
        *found = nullptr;
        for (std::size_t i = 0; i < pinCount(); ++i) {
            LPWSTR name = nullptr;
            if (SUCCEEDED(pin(i)->QueryId(&name))) {
                const bool same = std::u16string_view(name) == std::u16string_view(id);
                CoTaskMemFree(name);
                if (same) {
                    *found = ComPtr<IPin>(pin(i)).detach();
                    return S_OK;
                }
            }
        }
        return VFW_E_NOT_FOUND;
    }

    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override {
        if (info == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(graphMutex_);
        const std::size_t n = std::min<std::size_t>(name_.size(), MAX_FILTER_NAME - 1);
        std::copy_n(name_.begin(), n, info->achName);
        info->achName[n] = 0;
        info->pGraph = graph_;
        if (graph_ != nullptr) {
            graph_->AddRef();
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override {
        std::lock_guard lock(graphMutex_);
        graph_ = graph;
        name_ = graph != nullptr && name != nullptr ? std::u16string(name) : std::u16string();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* vendorInfo) override {
        if (vendorInfo == nullptr) {
            return E_POINTER;
        }
        *vendorInfo = nullptr;
        return E_NOTIMPL; // optional; none of our filters names a vendor
    }

    IBaseFilter* filter() override { return this; }
    FILTER_STATE state() const override { return state_.load(); }

  protected:
    explicit FilterBase(const CLSID& clsid) : clsid_(clsid) {}

    virtual std::size_t pinCount() const = 0;
    virtual IPin* pin(std::size_t index) = 0;
    // Called under the state lock before the new state shows.
    virtual HRESULT onStateChange(FILTER_STATE /*from*/, FILTER_STATE /*to*/) { return S_OK; }

  private:
    HRESULT changeState(FILTER_STATE to, REFERENCE_TIME) {
        std::lock_guard lock(stateMutex_);
        const FILTER_STATE from = state_.load();
        if (from == to) {
            return S_OK;
        }
        if (const HRESULT hr = onStateChange(from, to); FAILED(hr)) {
            return hr;
        }
        state_.store(to);
        return S_OK;
    }

    const CLSID clsid_;
    std::mutex stateMutex_;
    std::atomic<FILTER_STATE> state_{State_Stopped};
    std::mutex graphMutex_;
    IFilterGraph* graph_ = nullptr; // not referenced: the graph holds the filter
    std::u16string name_;
};

} // namespace platform::media
