// The default video renderer: it takes YUY2, RGB24 or RGB32 pictures, turns them into 32-bit
// pixels with the display overlay applied (flip, freeze, single buffering) and keeps the
// picture shown in memory; the window state of IVideoWindow goes, with each picture, to the
// presenter of the window layer (platform/media/video_presenter.h).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "media/frame_converter.h"
#include "media/platform_module.h"
#include "platform/media/filter_base.h"
#include "platform/media/video_presenter.h"

namespace platform::media {

class VideoRenderer;

class RendererInputPin final : public InputPinBase<> {
  public:
    RendererInputPin(PinOwner& owner, VideoRenderer& renderer)
        : InputPinBase<>(owner, u"Input"), renderer_(renderer) {}

  protected:
    HRESULT checkMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT receive(IMediaSample& sample) override;
    void onConnected() override;

  private:
    VideoRenderer& renderer_;
};

class VideoRenderer final : public FilterBase<IVideoWindow, IVideoFrameAccess>, PlatformObject {
  public:
    VideoRenderer();
    ~VideoRenderer() override;

    // IVideoWindow
    HRESULT STDMETHODCALLTYPE put_Owner(OAHWND owner) override;
    HRESULT STDMETHODCALLTYPE get_Owner(OAHWND* owner) override;
    HRESULT STDMETHODCALLTYPE put_WindowStyle(LONG style) override;
    HRESULT STDMETHODCALLTYPE get_WindowStyle(LONG* style) override;
    HRESULT STDMETHODCALLTYPE put_Visible(LONG visible) override;
    HRESULT STDMETHODCALLTYPE get_Visible(LONG* visible) override;
    HRESULT STDMETHODCALLTYPE put_AutoShow(LONG autoShow) override;
    HRESULT STDMETHODCALLTYPE get_AutoShow(LONG* autoShow) override;
    HRESULT STDMETHODCALLTYPE put_MessageDrain(OAHWND drain) override;
    HRESULT STDMETHODCALLTYPE get_MessageDrain(OAHWND* drain) override;
    HRESULT STDMETHODCALLTYPE SetWindowPosition(LONG left, LONG top, LONG width,
                                                LONG height) override;
    HRESULT STDMETHODCALLTYPE GetWindowPosition(LONG* left, LONG* top, LONG* width,
                                                LONG* height) override;
    // IVideoFrameAccess
    HRESULT STDMETHODCALLTYPE GetFrameInfo(VideoFrameInfo* info) override;
    HRESULT STDMETHODCALLTYPE CopyFrame(BYTE* pixels, DWORD size, VideoFrameInfo* info) override;

    // From the input pin.
    void connected(const FrameLayout& layout);
    HRESULT draw(IMediaSample& sample);

  protected:
    std::size_t pinCount() const override { return 1; }
    IPin* pin(std::size_t) override { return &input_; }
    HRESULT onStateChange(FILTER_STATE from, FILTER_STATE to) override;

  private:
    template <class Change> HRESULT changeWindow(Change change);
    VideoFrameInfo infoLocked() const;

    RendererInputPin input_;
    // The layout of the connected stream; changes only while stopped.
    std::optional<FrameLayout> layout_;
    FrameConverter converter_;

    mutable std::mutex windowMutex_;
    VideoWindowState window_;
    bool positioned_ = false;

    // Where the next picture is drawn: the spare buffer unless a presenter still holds it.
    std::vector<std::uint32_t>& drawingBuffer();

    // The picture shown, and the one drawn behind it when double buffered; a presenter keeps
    // the one it shows until the next, so the spare is only ever written when nobody else holds
    // it.
    mutable std::mutex pictureMutex_;
    std::shared_ptr<std::vector<std::uint32_t>> front_;
    std::shared_ptr<std::vector<std::uint32_t>> back_;
    LONG width_ = 0;
    LONG height_ = 0;
    DWORD buffers_ = 2;
    std::atomic<std::uint64_t> received_{0};
    std::atomic<std::uint64_t> drawn_{0};
};

// The presenter installed now, or null.
std::shared_ptr<VideoPresenter> currentPresenter();

} // namespace platform::media
