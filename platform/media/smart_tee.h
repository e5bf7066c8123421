// The smart tee: one video stream in, the same samples out on a "Capture" and a "Preview" pin,
// so that a capture pin can be shown and still be captured.
#pragma once

#include "media/platform_module.h"
#include "platform/media/filter_base.h"

namespace platform::media {

class SmartTee;

class TeeInputPin final : public InputPinBase<> {
  public:
    TeeInputPin(PinOwner& owner, SmartTee& tee) : InputPinBase<>(owner, u"Input"), tee_(tee) {}

  protected:
    HRESULT checkMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT receive(IMediaSample& sample) override;

  private:
    SmartTee& tee_;
};

class TeeOutputPin final : public OutputPinBase<> {
  public:
    TeeOutputPin(PinOwner& owner, std::u16string name, TeeInputPin& input)
        : OutputPinBase<>(owner, std::move(name)), input_(input) {}

    // On the streaming thread: hands the sample on when connected.
    void deliver(IMediaSample& sample);

  protected:
    HRESULT checkMediaType(const AM_MEDIA_TYPE& type) override;
    std::vector<MediaType> proposedTypes() override;
    void onConnected() override;
    void onDisconnected() override;

  private:
    TeeInputPin& input_;
    ComPtr<IMemInputPin> downstream_;
};

class SmartTee final : public FilterBase<>, PlatformObject {
  public:
    SmartTee();
    void deliver(IMediaSample& sample);

  protected:
    std::size_t pinCount() const override { return 3; }
    IPin* pin(std::size_t index) override;

  private:
    TeeInputPin input_;
    TeeOutputPin capture_;
    TeeOutputPin preview_;
};

} // namespace platform::media
