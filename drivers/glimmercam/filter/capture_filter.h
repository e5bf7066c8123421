// The camera's capture filter: two output pins over one camera, and the private property set
// (still capture, stop and start video, disable the capture pin).
#pragma once

#include <mutex>

#include "filter/camera_pin.h"
#include "filter/still_image.h"
#include "platform/com_module.h"
#include "platform/media/filter_base.h"

namespace glimmercam::filter {

struct GlimmercamModule {
    static constexpr const char* name = "glimmercam";
};

class CaptureFilter final : public platform::media::FilterBase<IKsPropertySet>,
                            platform::ModuleObject<GlimmercamModule> {
  public:
    CaptureFilter();

    // The private property set.
    HRESULT STDMETHODCALLTYPE Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength,
                                  LPVOID data, DWORD dataLength) override;
    HRESULT STDMETHODCALLTYPE Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength,
                                  LPVOID data, DWORD dataLength, DWORD* returned) override;
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID set, DWORD id, DWORD* support) override;

  protected:
    std::size_t pinCount() const override { return 2; }
    IPin* pin(std::size_t index) override;
    HRESULT onStateChange(FILTER_STATE from, FILTER_STATE to) override;

  private:
    void takeStill();

    const Scene scene_;
    SceneClock clock_;
    CameraLink link_;
    CameraControls controls_;
    CameraControls liveControls_; // a real camera's software effects have their own state
    StreamSwitches switches_;
    CameraPin capture_;
    CameraPin preview_;
    std::mutex stillMutex_;
    FrameMaker stillMaker_;
    StillImage still_;
};

} // namespace glimmercam::filter
