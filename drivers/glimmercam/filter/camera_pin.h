// An output pin of the camera: "Capture" or "Preview". It offers its formats (IAMStreamConfig),
// tells its category (the pin property set) and fills each sample the framework's streaming
// thread asks for (IStreamSource).
#pragma once

#include <atomic>

#include "filter/frame_maker.h"
#include "filter/output_format.h"
#include "platform/media/pin_base.h"

namespace glimmercam::filter {

// What the filter's private properties switch, read by the pins' streaming threads.
struct StreamSwitches {
    std::atomic<bool> videoStopped{false};
    std::atomic<bool> captureDisabled{false};
    // The last frame delivered, which a still capture shows again.
    std::atomic<std::int64_t> lastTime{0};
    std::atomic<std::uint64_t> lastFrame{0};
};

class CameraPin final
    : public platform::media::OutputPinBase<IAMStreamConfig, IKsPropertySet, IStreamSource> {
  public:
    CameraPin(platform::media::PinOwner& owner, std::u16string name, const GUID& category,
              bool capture, const Scene& scene, SceneClock& clock, CameraLink& link,
              CameraControls& controls, CameraControls& liveControls, StreamSwitches& switches);

    // IAMStreamConfig
    HRESULT STDMETHODCALLTYPE SetFormat(AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE GetFormat(AM_MEDIA_TYPE** type) override;
    HRESULT STDMETHODCALLTYPE GetNumberOfCapabilities(int* count, int* capsSize) override;
    HRESULT STDMETHODCALLTYPE GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) override;
    // IKsPropertySet: the pin category, read only.
    HRESULT STDMETHODCALLTYPE Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength,
                                  LPVOID data, DWORD dataLength) override;
    HRESULT STDMETHODCALLTYPE Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength,
                                  LPVOID data, DWORD dataLength, DWORD* returned) override;
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID set, DWORD id, DWORD* support) override;
    // IStreamSource
    HRESULT STDMETHODCALLTYPE FillSample(IMediaSample* sample, REFERENCE_TIME start,
                                         std::uint64_t frame) override;

  protected:
    HRESULT checkMediaType(const AM_MEDIA_TYPE& type) override;
    std::vector<platform::media::MediaType> proposedTypes() override;
    void onConnected() override;

  private:
    const GUID category_;
    const bool capture_;
    FrameMaker maker_;
    StreamSwitches& switches_;
    OutputFormat format_;       // under the pin's lock
    OutputFormat streamFormat_; // of the connection, for the streaming thread
};

} // namespace glimmercam::filter
