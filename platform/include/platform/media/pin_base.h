// Pins of filters: the connection protocol shared by every filter of the platform and of the
// drivers. A pin lives inside its filter and shares the filter's reference count.
//
// Connections change only while the filter is stopped, so streaming threads (which run only
// while the graph runs) read a pin's connection without taking its lock.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/com_query.h"
#include "platform/media/interfaces.h"
#include "platform/media/media_type.h"

namespace platform::media {

// What a pin needs of its filter.
class PinOwner {
  public:
    virtual IBaseFilter* filter() = 0;
    virtual FILTER_STATE state() const = 0;

  protected:
    ~PinOwner() = default;
};

inline HRESULT copyPinName(const std::u16string& name, WCHAR (&target)[MAX_PIN_NAME]) {
    const std::size_t n = std::min<std::size_t>(name.size(), MAX_PIN_NAME - 1);
    std::copy_n(name.begin(), n, target);
    target[n] = 0;
    return S_OK;
}

template <class... Extra> class PinBase : public IPin, public Extra... {
  public:
    PinBase(const PinBase&) = delete;
    PinBase& operator=(const PinBase&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (queryInterfaces<IPin, Extra...>(this, iid, object)) {
            AddRef();
            return S_OK;
        }
        return queryOther(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_.filter()->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_.filter()->Release(); }

    HRESULT STDMETHODCALLTYPE Disconnect() override {
        std::lock_guard lock(mutex_);
        if (!connected_) {
            return S_FALSE;
        }
        if (owner_.state() != State_Stopped) {
            return VFW_E_NOT_STOPPED;
        }
        connected_.reset();
        type_.reset();
        onDisconnected();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override {
        if (pin == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(mutex_);
        *pin = ComPtr<IPin>(connected_).detach();
        return *pin != nullptr ? S_OK : VFW_E_NOT_CONNECTED;
    }

    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override {
        if (type == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(mutex_);
        *type = AM_MEDIA_TYPE{};
        if (!connected_) {
            return VFW_E_NOT_CONNECTED;
        }
        return copyMediaType(*type, type_.get());
    }

    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override {
        if (info == nullptr) {
            return E_POINTER;
        }
        info->pFilter = owner_.filter();
        info->pFilter->AddRef();
        info->dir = direction_;
        return copyPinName(name_, info->achName);
    }

    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override {
        if (direction == nullptr) {
            return E_POINTER;
        }
        *direction = direction_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override {
        if (id == nullptr) {
            return E_POINTER;
        }
        *id = static_cast<LPWSTR>(CoTaskMemAlloc((name_.size() + 1) * sizeof(WCHAR)));
        if (*id == nullptr) {
            return E_OUTOFMEMORY;
        }
        std::copy(name_.begin(), name_.end(), *id);
        (*id)[name_.size()] = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override {
        if (type == nullptr) {
            return E_POINTER;
        }
        return SUCCEEDED(checkMediaType(*type)) ? S_OK : S_FALSE;
    }

    const std::u16string& name() const { return name_; }
    bool isConnected() const {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(connected_);
    }
    // The connection's media type; only while the filter is not stopped, or under control of
    // the filter's own thread, is it sure not to change.
    const MediaType& connectionType() const { return type_; }
    ComPtr<IPin> connectedPin() const {
        std::lock_guard lock(mutex_);
        return connected_;
    }

  protected:
    PinBase(PinOwner& owner, PIN_DIRECTION direction, std::u16string name)
        : owner_(owner), direction_(direction), name_(std::move(name)) {}
    virtual ~PinBase() = default;

    // S_OK when the pin takes (or can produce) this type.
    virtual HRESULT checkMediaType(const AM_MEDIA_TYPE& type) = 0;
    virtual HRESULT queryOther(REFIID, void**) { return E_NOINTERFACE; }
    virtual void onConnected() {}
    virtual void onDisconnected() {}

    PinOwner& owner_;
    const PIN_DIRECTION direction_;
    const std::u16string name_;
    // Recursive: a peer may call back into this pin while it connects.
    mutable std::recursive_mutex mutex_;
    ComPtr<IPin> connected_;
    MediaType type_;
};

// An output pin: it proposes its types and drives the connection.
template <class... Extra> class OutputPinBase : public PinBase<Extra...> {
  public:
    HRESULT STDMETHODCALLTYPE Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override {
        if (receiver == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(this->mutex_);
        if (this->connected_) {
            return VFW_E_ALREADY_CONNECTED;
        }
        if (this->owner_.state() != State_Stopped) {
            return VFW_E_NOT_STOPPED;
        }
        PIN_DIRECTION direction = PINDIR_OUTPUT;
        if (FAILED(receiver->QueryDirection(&direction)) || direction != PINDIR_INPUT) {
            return VFW_E_INVALID_DIRECTION;
        }
        std::vector<MediaType> candidates;
        if (type != nullptr && type->majortype != GUID{} && type->subtype != GUID{} &&
            type->formattype != GUID{}) {
            if (FAILED(this->checkMediaType(*type))) {
                return VFW_E_TYPE_NOT_ACCEPTED;
            }
            candidates.emplace_back(*type);
        } else {
            for (auto& proposed : proposedTypes()) {
                if (type == nullptr || matchesPartially(proposed.get(), *type)) {
                    candidates.push_back(std::move(proposed));
                }
            }
        }
        for (const auto& candidate : candidates) {
            if (FAILED(receiver->ReceiveConnection(this, &candidate.get()))) {
                continue;
            }
            // Samples travel through IMemInputPin; a receiver without it cannot take them.
            ComPtr<IMemInputPin> input;
            if (FAILED(receiver->QueryInterface(IID_IMemInputPin, input.putVoid()))) {
                receiver->Disconnect();
                return VFW_E_NO_INTERFACE;
            }
            this->connected_ = ComPtr<IPin>(receiver);
            this->type_ = candidate;
            this->onConnected();
            return S_OK;
        }
        return VFW_E_NO_ACCEPTABLE_TYPES;
    }

    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override {
        return E_UNEXPECTED;
    }

  protected:
    OutputPinBase(PinOwner& owner, std::u16string name)
        : PinBase<Extra...>(owner, PINDIR_OUTPUT, std::move(name)) {}

    // The types the pin offers, best first.
    virtual std::vector<MediaType> proposedTypes() = 0;

  private:
    static bool matchesPartially(const AM_MEDIA_TYPE& proposed, const AM_MEDIA_TYPE& wanted) {
        return (wanted.majortype == GUID{} || wanted.majortype == proposed.majortype) &&
               (wanted.subtype == GUID{} || wanted.subtype == proposed.subtype);
    }
};

// An input pin: it accepts connections and takes samples.
template <class... Extra> class InputPinBase : public PinBase<IMemInputPin, Extra...> {
  public:
    HRESULT STDMETHODCALLTYPE Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }

    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector,
                                                const AM_MEDIA_TYPE* type) override {
        if (connector == nullptr || type == nullptr) {
            return E_POINTER;
        }
        std::lock_guard lock(this->mutex_);
        if (this->connected_) {
            return VFW_E_ALREADY_CONNECTED;
        }
        if (this->owner_.state() != State_Stopped) {
            return VFW_E_NOT_STOPPED;
        }
        PIN_DIRECTION direction = PINDIR_INPUT;
        if (FAILED(connector->QueryDirection(&direction)) || direction != PINDIR_OUTPUT) {
            return VFW_E_INVALID_DIRECTION;
        }
        if (FAILED(this->checkMediaType(*type))) {
            return VFW_E_TYPE_NOT_ACCEPTED;
        }
        this->connected_ = ComPtr<IPin>(connector);
        this->type_ = MediaType(*type);
        this->onConnected();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override {
        if (sample == nullptr) {
            return E_POINTER;
        }
        return receive(*sample);
    }
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override { return S_FALSE; }

  protected:
    InputPinBase(PinOwner& owner, std::u16string name)
        : PinBase<IMemInputPin, Extra...>(owner, PINDIR_INPUT, std::move(name)) {}

    // Called on a streaming thread for each sample.
    virtual HRESULT receive(IMediaSample& sample) = 0;
};

} // namespace platform::media
