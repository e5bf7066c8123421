// The base of our COM objects: one atomic reference count, QueryInterface over the listed
// interfaces (and the interfaces they extend), deletion at the last Release.
//
//   class Filter final : public platform::ComObject<IBaseFilter, IKsPropertySet> { ... };
//   platform::ComPtr<Filter> filter = platform::makeComObject<Filter>(arguments);
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "platform/com_interface.h"
#include "platform/com_ptr.h"

namespace platform {

template <class First, class... Rest> class ComObject : public First, public Rest... {
  public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (iid == IID_IUnknown) {
            // Always the same pointer, whichever interface is asked: the object's identity.
            *object = identity();
        } else if (!(find<First>(iid, object) || ... || find<Rest>(iid, object))) {
            const HRESULT result = queryOther(iid, object);
            if (FAILED(result) || *object == nullptr) {
                *object = nullptr;
                return FAILED(result) ? result : E_NOINTERFACE;
            }
            return result;
        }
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override {
        return references_.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    IUnknown* identity() noexcept { return static_cast<First*>(this); }

  protected:
    // A new object holds the one reference of its creator (see makeComObject).
    ComObject() = default;
    virtual ~ComObject() = default;

    // Interfaces not in the list (pins, aggregated parts): set object with a reference taken,
    // or answer E_NOINTERFACE.
    virtual HRESULT queryOther(REFIID, void**) { return E_NOINTERFACE; }

  private:
    template <class Interface> bool find(REFIID iid, void** object) {
        return findIn<Interface, Interface>(iid, object);
    }
    // Walks up from Interface so the pointer handed out is exactly of the asked type.
    template <class Interface, class Asked> bool findIn(REFIID iid, void** object) {
        if (InterfaceTraits<Asked>::iid() == iid) {
            *object = static_cast<Asked*>(static_cast<Interface*>(this));
            return true;
        }
        using Base = typename InterfaceTraits<Asked>::Base;
        if constexpr (std::is_void_v<Base>) {
            return false;
        } else {
            return findIn<Interface, Base>(iid, object);
        }
    }

    std::atomic<ULONG> references_{1};
};

// Creates a COM object; the returned pointer holds its first reference.
template <class T, class... Args> ComPtr<T> makeComObject(Args&&... args) {
    return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace platform
