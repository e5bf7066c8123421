// A capture filter stand-in that records what the library asks of its property set.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/com_object.h"
#include "platform/overlay.h"

namespace tessvidtest {

class PropertyFilter final : public platform::ComObject<IKsPropertySet> {
  public:
    struct Call {
        bool set;
        GUID propertySet;
        DWORD id;
        std::vector<std::uint8_t> data;
        DWORD dataLength;
        bool instanceData;
        // Escapes the display driver had seen when the call came: shows the order.
        std::size_t escapesBefore;
    };

    HRESULT result = S_OK;
    DWORD delivered = 0;
    std::uint32_t savedStatus = 0;

    std::vector<Call> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    ULONG references() {
        AddRef();
        return Release();
    }

    HRESULT STDMETHODCALLTYPE Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength,
                                  LPVOID data, DWORD length) override {
        record(true, set, id, instance, instanceLength, data, length);
        return result;
    }
    HRESULT STDMETHODCALLTYPE Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength,
                                  LPVOID data, DWORD length, DWORD* returned) override {
        record(false, set, id, instance, instanceLength, data, length);
        if (FAILED(result)) {
            return result;
        }
        if (id == 2 && length >= 4) {
            std::memcpy(data, &savedStatus, 4);
            *returned = 4;
        } else {
            *returned = delivered;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID, DWORD, DWORD* support) override {
        *support = KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
        return S_OK;
    }

  private:
    void record(bool set, REFGUID propertySet, DWORD id, LPVOID instance, DWORD instanceLength,
                LPVOID data, DWORD length) {
        std::vector<std::uint8_t> bytes;
        if (set && data != nullptr) {
            const auto* p = static_cast<const std::uint8_t*>(data);
            bytes.assign(p, p + length);
        }
        std::lock_guard lock(mutex_);
        calls_.push_back({set, propertySet, id, bytes, length,
                          instance != nullptr || instanceLength != 0,
                          platform::overlayEscapeLog().size()});
    }

    std::mutex mutex_;
    std::vector<Call> calls_;
};

// An object with no property set at all.
class PlainObject final : public platform::ComObject<IUnknown> {};

} // namespace tessvidtest
