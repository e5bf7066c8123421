// The capture sink: it accepts any video stream on its input and drops every sample.
#pragma once

#include <atomic>

#include "capturesink/capture_sink.h"
#include "platform/com_module.h"
#include "platform/media/filter_base.h"

PLATFORM_COM_INTERFACE(capturesink::ICaptureSinkStatistics, IUnknown,
                       capturesink::kStatisticsInterface);

namespace capturesink {

struct SinkModule {
    static constexpr const char* name = "capturesink";
};

class SinkFilter;

class SinkInputPin final : public platform::media::InputPinBase<> {
  public:
    SinkInputPin(platform::media::PinOwner& owner, SinkFilter& sink)
        : InputPinBase<>(owner, u"Capture"), sink_(sink) {}

  protected:
    HRESULT checkMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT receive(IMediaSample& sample) override;

  private:
    SinkFilter& sink_;
};

class SinkFilter final : public platform::media::FilterBase<ICaptureSinkStatistics>,
                         platform::ModuleObject<SinkModule> {
  public:
    SinkFilter() : FilterBase(kClass), input_(*this, *this) {}

    std::uint64_t STDMETHODCALLTYPE Samples() override { return samples_.load(); }
    std::uint64_t STDMETHODCALLTYPE Bytes() override { return bytes_.load(); }

    void taken(LONG bytes) {
        samples_.fetch_add(1);
        bytes_.fetch_add(static_cast<std::uint64_t>(bytes));
    }

  protected:
    std::size_t pinCount() const override { return 1; }
    IPin* pin(std::size_t) override { return &input_; }

  private:
    SinkInputPin input_;
    std::atomic<std::uint64_t> samples_{0};
    std::atomic<std::uint64_t> bytes_{0};
};

} // namespace capturesink
