/*
 * Each pin keeps two formats. format_ is read and set through IAMStreamConfig under the pin's
 * lock. streamFormat_ is the format of the current connection, which the streaming thread uses to
 * fill samples, and onConnected copies the connected type into both. FillSample checks the
 * filter's switches, asks its FrameMaker for a picture, writes it in the connection's format, and
 * records the frame's time and number for a still.
 */
#include "filter/camera_pin.h"

#include <cstring>

#include "glimmercam/capture_filter.h"

namespace glimmercam::filter {
namespace {

// The formats the pins offer, in the order of their capabilities.
OutputFormat formatOfIndex(int index) {
    OutputFormat format;
    // Index 0 is YUY2 top-down; every other index is RGB24 bottom-up.
    format.kind = index == 0 ? OutputFormat::Kind::Yuy2 : OutputFormat::Kind::Rgb24;
    format.bottomUp = index != 0;
    return format;
}
constexpr int kFormats = 2;

} // namespace

CameraPin::CameraPin(platform::media::PinOwner& owner, std::u16string name, const GUID& category,
                     bool capture, const Scene& scene, SceneClock& clock, CameraLink& link,
                     CameraControls& controls, CameraControls& liveControls,
                     StreamSwitches& switches)
    : OutputPinBase(owner, std::move(name)), category_(category), capture_(capture),
      maker_(scene, clock, link, controls, liveControls), switches_(switches) {}

HRESULT CameraPin::checkMediaType(const AM_MEDIA_TYPE& type) {
    return OutputFormat::of(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

std::vector<platform::media::MediaType> CameraPin::proposedTypes() {
    std::lock_guard lock(mutex_);
    // The current format comes first, then each format of another kind at the same frame interval.
    std::vector<platform::media::MediaType> types{format_.mediaType()};
    for (int i = 0; i < kFormats; ++i) {
        OutputFormat other = formatOfIndex(i);
        other.frameInterval = format_.frameInterval;
        if (other.kind != format_.kind) {
            types.push_back(other.mediaType());
        }
    }
    return types;
}

void CameraPin::onConnected() {
    if (auto format = OutputFormat::of(type_.get())) {
        format_ = *format;
        streamFormat_ = *format;
    }
}

HRESULT CameraPin::SetFormat(AM_MEDIA_TYPE* type) {
    if (type == nullptr) {
        return E_POINTER;
    }
    const auto format = OutputFormat::of(*type);
    if (!format) {
        return VFW_E_INVALIDMEDIATYPE;
    }
    std::lock_guard lock(mutex_);
    // While unconnected, the format is kept for the next connection.
    if (!connected_) {
        format_ = *format;
        return S_OK;
    }
    // An unchanged format needs no reconnection, even while running.
    if (*format == format_) {
        return S_OK;
    }
    // A real change is refused unless the filter is stopped.
    if (owner_.state() != State_Stopped) {
        return VFW_E_NOT_STOPPED;
    }
    // Connected: the new format needs a new connection, which the pin downstream must take.
    platform::ComPtr<IPin> peer = connected_;
    const platform::media::MediaType wanted = format->mediaType();
    // The peer is asked first, so a type it refuses leaves the connection untouched.
    if (peer->QueryAccept(&wanted.get()) != S_OK) {
        return VFW_E_INVALIDMEDIATYPE;
    }
    const platform::media::MediaType old = type_;
    peer->Disconnect();
    Disconnect();
    if (const HRESULT hr = Connect(peer.get(), &wanted.get()); FAILED(hr)) {
        // A failed reconnect is retried with the old type; the failure code is still returned.
        Connect(peer.get(), &old.get());
        return hr;
    }
    return S_OK;
}

HRESULT CameraPin::GetFormat(AM_MEDIA_TYPE** type) {
    if (type == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(mutex_);
    *type = format_.mediaType().handOver();
    // A null result from handOver is taken as an allocation failure.
    return *type != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CameraPin::GetNumberOfCapabilities(int* count, int* capsSize) {
    if (count == nullptr || capsSize == nullptr) {
        return E_POINTER;
    }
    *count = kFormats;
    *capsSize = sizeof(VIDEO_STREAM_CONFIG_CAPS);
    return S_OK;
}

HRESULT CameraPin::GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) {
    if (type == nullptr || caps == nullptr) {
        return E_POINTER;
    }
    *type = nullptr;
    if (index < 0 || index >= kFormats) {
        return S_FALSE;
    }
    const OutputFormat format = formatOfIndex(index);
    *type = format.mediaType().handOver();
    if (*type == nullptr) {
        return E_OUTOFMEMORY;
    }
    VIDEO_STREAM_CONFIG_CAPS c{};
    c.guid = FORMAT_VideoInfo;
    c.MinOutputWidth = c.MaxOutputWidth = kFrameWidth;
    c.MinOutputHeight = c.MaxOutputHeight = kFrameHeight;
    // Width and height are fixed, so there is no step between sizes.
    c.OutputGranularityX = c.OutputGranularityY = 0;
    c.MinFrameInterval = OutputFormat::kFastestInterval;
    c.MaxFrameInterval = OutputFormat::kSlowestInterval;
    const auto bits = static_cast<LONG>(format.imageSize() * 8);
    c.MinBitsPerSecond = bits;
    // Bit rates span one frame's bits up to thirty frames' worth: an image of 100 000 bytes gives
    // 800 000 and 24 000 000.
    c.MaxBitsPerSecond = bits * 30;
    std::memcpy(caps, &c, sizeof c);
    return S_OK;
}

HRESULT CameraPin::Set(REFGUID set, DWORD, LPVOID, DWORD, LPVOID, DWORD) {
    // No property can be set: a known set gets an unsupported id, and any other set gets an
    // unsupported set.
    return set == AMPROPSETID_Pin ? E_PROP_ID_UNSUPPORTED : E_PROP_SET_UNSUPPORTED;
}

HRESULT CameraPin::Get(REFGUID set, DWORD id, LPVOID, DWORD, LPVOID data, DWORD dataLength,
                       DWORD* returned) {
    if (set != AMPROPSETID_Pin) {
        return E_PROP_SET_UNSUPPORTED;
    }
    if (id != AMPROPERTY_PIN_CATEGORY) {
        return E_PROP_ID_UNSUPPORTED;
    }
    if (data == nullptr || returned == nullptr) {
        return E_POINTER;
    }
    // The caller's buffer must hold a whole GUID.
    if (dataLength < sizeof(GUID)) {
        return E_UNEXPECTED;
    }
    std::memcpy(data, &category_, sizeof(GUID));
    *returned = sizeof(GUID);
    return S_OK;
}

HRESULT CameraPin::QuerySupported(REFGUID set, DWORD id, DWORD* support) {
    if (set != AMPROPSETID_Pin) {
        return E_PROP_SET_UNSUPPORTED;
    }
    if (id != AMPROPERTY_PIN_CATEGORY) {
        return E_PROP_ID_UNSUPPORTED;
    }
    // A null support pointer is allowed; only the result code is then given.
    if (support != nullptr) {
        *support = KSPROPERTY_SUPPORT_GET;
    }
    return S_OK;
}

HRESULT CameraPin::FillSample(IMediaSample* sample, REFERENCE_TIME start, std::uint64_t frame) {
    if (sample == nullptr) {
        return E_POINTER;
    }
    // The capture-disable switch leaves the preview pin streaming.
    if (switches_.videoStopped.load() || (capture_ && switches_.captureDisabled.load())) {
        return S_FALSE;
    }
    BYTE* out = nullptr;
    if (FAILED(sample->GetPointer(&out)) || out == nullptr ||
        static_cast<std::size_t>(sample->GetSize()) < streamFormat_.imageSize()) {
        return E_INVALIDARG;
    }
    const std::uint32_t* picture = maker_.make(start, frame);
    if (picture == nullptr) {
        return S_FALSE; // a real camera had no new frame: the last picture stays
    }
    sample->SetActualDataLength(static_cast<LONG>(streamFormat_.write(picture, out)));
    // These feed the filter's still capture, which draws the last delivered frame again.
    switches_.lastTime.store(start);
    switches_.lastFrame.store(frame);
    return S_OK;
}

} // namespace glimmercam::filter
