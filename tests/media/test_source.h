// A source filter of the tests' own: one output pin of the capture category that delivers
// 32-bit pictures filled with the frame number, built on the framework's filter kit.
#pragma once

#include <cstring>

#include "platform/media/filter_base.h"

namespace mediatest {

class TestSource;

// Output pin that answers the pin-category property with the capture category and fills each
// sample with a single 32-bit value taken from the frame number.
class TestSourcePin final : public platform::media::OutputPinBase<IKsPropertySet, IStreamSource> {
  public:
    static constexpr LONG kWidth = 64;
    static constexpr LONG kHeight = 48;

    explicit TestSourcePin(platform::media::PinOwner& owner) : OutputPinBase(owner, u"Capture") {}

    // Every pixel gets the same value: 0xFF in the top byte and the frame number in the low bits,
    // so frame 5 gives 0xFF000005 in every four bytes. The sample buffer must hold 64 × 48 × 4 =
    // 12288 bytes, since no size is checked.
    HRESULT STDMETHODCALLTYPE FillSample(IMediaSample* sample, REFERENCE_TIME,
                                         std::uint64_t frame) override {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        const auto value = static_cast<std::uint32_t>(0xFF000000u | frame);
        for (LONG i = 0; i < kWidth * kHeight; ++i) {
            std::memcpy(data + i * 4, &value, 4);
        }
        sample->SetActualDataLength(kWidth * kHeight * 4);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) override {
        return E_PROP_ID_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD size,
                                  DWORD* returned) override {
        // Only the pin category query is served: any other property set or id, or a buffer smaller
        // than a GUID, gets E_PROP_ID_UNSUPPORTED.
        if (set != AMPROPSETID_Pin || id != AMPROPERTY_PIN_CATEGORY || size < sizeof(GUID)) {
            return E_PROP_ID_UNSUPPORTED;
        }
        std::memcpy(data, &PIN_CATEGORY_CAPTURE, sizeof(GUID));
        *returned = sizeof(GUID);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID, DWORD, DWORD*) override {
        return E_PROP_ID_UNSUPPORTED;
    }

  protected:
    // Only the subtype is compared; size and the other format fields are not checked here.
    HRESULT checkMediaType(const AM_MEDIA_TYPE& type) override {
        return type.subtype == MEDIASUBTYPE_RGB32 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    std::vector<platform::media::MediaType> proposedTypes() override {
        std::vector<platform::media::MediaType> types;
        // Proposes a single format, 64 by 48 at 32 bits, whose subtype is the one checkMediaType
        // accepts.
        types.push_back(platform::media::videoMediaType(MEDIASUBTYPE_RGB32, kWidth, -kHeight, 32,
                                                        BI_RGB, 333333));
        return types;
    }
};

// pin() ignores its index and returns the single capture pin for any value.
class TestSource final : public platform::media::FilterBase<> {
  public:
    // pin_ receives *this as its owner during construction; the FilterBase part is already built,
    // because base classes are constructed before members.
    TestSource() : FilterBase(kClass), pin_(*this) {}
    static constexpr CLSID kClass = {
        0x0C4A7E19, 0x2B3D, 0x4E5F, {0x80, 0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7}};

  protected:
    std::size_t pinCount() const override { return 1; }
    IPin* pin(std::size_t) override { return &pin_; }

  private:
    TestSourcePin pin_;
};

} // namespace mediatest
