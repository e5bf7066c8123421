#include "media/video_renderer.h"

#include <cstring>

#include "platform/overlay.h"

namespace platform::media {
namespace {

// Styles a video window cannot take: it is never disabled, minimised, maximised or scrolled.
constexpr LONG kRefusedStyles = 0x08000000 | 0x20000000 | 0x01000000 | 0x00100000 | 0x00200000;
// An overlapped window with a caption, sizing border and system menu, clipping its relatives.
constexpr LONG kDefaultStyle = 0x06CF0000;
constexpr std::uint32_t kBlack = 0xFF000000;

bool isAutomationBool(LONG value) {
    return value == OATRUE || value == OAFALSE;
}

} // namespace

HRESULT RendererInputPin::checkMediaType(const AM_MEDIA_TYPE& type) {
    return FrameLayout::of(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT RendererInputPin::receive(IMediaSample& sample) {
    return renderer_.draw(sample);
}

void RendererInputPin::onConnected() {
    if (auto layout = FrameLayout::of(type_.get())) {
        renderer_.connected(*layout);
    }
}

VideoRenderer::VideoRenderer() : FilterBase(CLSID_VideoRenderer), input_(*this, *this) {
    window_.style = kDefaultStyle;
}

VideoRenderer::~VideoRenderer() {
    if (auto presenter = currentPresenter()) {
        presenter->rendererGone(this);
    }
}

void VideoRenderer::connected(const FrameLayout& layout) {
    layout_ = layout;
    {
        std::lock_guard lock(pictureMutex_);
        if (width_ != layout.width || height_ != layout.height) {
            width_ = layout.width;
            height_ = layout.height;
            const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
            front_ = std::make_shared<std::vector<std::uint32_t>>(pixels, kBlack);
            back_ = std::make_shared<std::vector<std::uint32_t>>(pixels, kBlack);
        }
    }
    // Until told otherwise the window takes the picture's own size.
    changeWindow([&](VideoWindowState& w) {
        if (!positioned_) {
            w.left = w.top = 0;
            w.width = layout.width;
            w.height = layout.height;
        }
        return S_OK;
    });
}

HRESULT VideoRenderer::onStateChange(FILTER_STATE, FILTER_STATE to) {
    if (to != State_Stopped) {
        std::lock_guard lock(windowMutex_);
        if (window_.autoShow && !window_.visible) {
            window_.visible = true;
            if (auto presenter = currentPresenter()) {
                presenter->windowChanged(this, window_);
            }
        }
    }
    return S_OK;
}

HRESULT VideoRenderer::draw(IMediaSample& sample) {
    if (!layout_) {
        return VFW_E_NOT_CONNECTED;
    }
    BYTE* data = nullptr;
    if (FAILED(sample.GetPointer(&data)) || data == nullptr ||
        sample.GetActualDataLength() < static_cast<LONG>(layout_->size)) {
        return E_INVALIDARG;
    }
    received_.fetch_add(1);
    const OverlayState overlay = overlayState();
    // A frozen overlay keeps showing the last picture drawn.
    if (overlay.frozen) {
        return S_OK;
    }
    const auto presenter = currentPresenter();
    VideoWindowState window;
    if (presenter) {
        std::lock_guard lock(windowMutex_);
        window = window_;
    }
    // Drawn behind the picture shown, then swapped in whole. Single buffered the picture shown
    // is drawn over in place, unless a presenter holds it: then it goes the double-buffered way,
    // which shows the same pixels.
    if (overlay.singleBuffer) {
        std::lock_guard lock(pictureMutex_);
        if (front_.use_count() == 1) {
            converter_.convert(*layout_, data, front_->data(), overlay.hflip);
            buffers_ = 1;
            drawn_.fetch_add(1);
            if (presenter) {
                presenter->frameDrawn(this, front_, width_, height_, window);
            }
            return S_OK;
        }
    }
    converter_.convert(*layout_, data, drawingBuffer().data(), overlay.hflip);
    std::lock_guard lock(pictureMutex_);
    front_.swap(back_);
    buffers_ = overlay.singleBuffer ? 1 : 2;
    drawn_.fetch_add(1);
    if (presenter) {
        presenter->frameDrawn(this, front_, width_, height_, window);
    }
    return S_OK;
}

std::vector<std::uint32_t>& VideoRenderer::drawingBuffer() {
    // Only this streaming thread replaces back_; a presenter lets go of it on its own threads,
    // and once it has, it never takes it again.
    if (back_.use_count() != 1) {
        back_ = std::make_shared<std::vector<std::uint32_t>>(front_->size(), kBlack);
    }
    return *back_;
}

VideoFrameInfo VideoRenderer::infoLocked() const {
    return VideoFrameInfo{width_, height_, received_.load(), drawn_.load(), buffers_};
}

HRESULT VideoRenderer::GetFrameInfo(VideoFrameInfo* info) {
    if (info == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(pictureMutex_);
    *info = infoLocked();
    return S_OK;
}

HRESULT VideoRenderer::CopyFrame(BYTE* pixels, DWORD size, VideoFrameInfo* info) {
    if (pixels == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(pictureMutex_);
    if (info != nullptr) {
        *info = infoLocked();
    }
    const std::size_t bytes = front_ ? front_->size() * sizeof(std::uint32_t) : 0;
    if (bytes == 0) {
        return VFW_E_NOT_CONNECTED;
    }
    if (size < bytes) {
        return E_INVALIDARG;
    }
    std::memcpy(pixels, front_->data(), bytes);
    return S_OK;
}

template <class Change> HRESULT VideoRenderer::changeWindow(Change change) {
    VideoWindowState copy;
    {
        std::lock_guard lock(windowMutex_);
        if (const HRESULT hr = change(window_); FAILED(hr)) {
            return hr;
        }
        copy = window_;
    }
    if (auto presenter = currentPresenter()) {
        presenter->windowChanged(this, copy);
    }
    return S_OK;
}

HRESULT VideoRenderer::put_Owner(OAHWND owner) {
    return changeWindow([&](VideoWindowState& w) {
        w.owner = reinterpret_cast<HWND>(owner);
        return S_OK;
    });
}

HRESULT VideoRenderer::get_Owner(OAHWND* owner) {
    if (owner == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(windowMutex_);
    *owner = reinterpret_cast<OAHWND>(window_.owner);
    return S_OK;
}

HRESULT VideoRenderer::put_WindowStyle(LONG style) {
    if ((style & kRefusedStyles) != 0) {
        return E_INVALIDARG;
    }
    return changeWindow([&](VideoWindowState& w) {
        w.style = style;
        return S_OK;
    });
}

HRESULT VideoRenderer::get_WindowStyle(LONG* style) {
    if (style == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(windowMutex_);
    *style = window_.style;
    return S_OK;
}

HRESULT VideoRenderer::put_Visible(LONG visible) {
    if (!isAutomationBool(visible)) {
        return E_INVALIDARG;
    }
    return changeWindow([&](VideoWindowState& w) {
        w.visible = visible == OATRUE;
        return S_OK;
    });
}

HRESULT VideoRenderer::get_Visible(LONG* visible) {
    if (visible == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(windowMutex_);
    *visible = window_.visible ? OATRUE : OAFALSE;
    return S_OK;
}

HRESULT VideoRenderer::put_AutoShow(LONG autoShow) {
    if (!isAutomationBool(autoShow)) {
        return E_INVALIDARG;
    }
    return changeWindow([&](VideoWindowState& w) {
        w.autoShow = autoShow == OATRUE;
        return S_OK;
    });
}

HRESULT VideoRenderer::get_AutoShow(LONG* autoShow) {
    if (autoShow == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(windowMutex_);
    *autoShow = window_.autoShow ? OATRUE : OAFALSE;
    return S_OK;
}

HRESULT VideoRenderer::put_MessageDrain(OAHWND drain) {
    return changeWindow([&](VideoWindowState& w) {
        w.messageDrain = reinterpret_cast<HWND>(drain);
        return S_OK;
    });
}

HRESULT VideoRenderer::get_MessageDrain(OAHWND* drain) {
    if (drain == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(windowMutex_);
    *drain = reinterpret_cast<OAHWND>(window_.messageDrain);
    return S_OK;
}

HRESULT VideoRenderer::SetWindowPosition(LONG left, LONG top, LONG width, LONG height) {
    if (width < 0 || height < 0) {
        return E_INVALIDARG;
    }
    return changeWindow([&](VideoWindowState& w) {
        w.left = left;
        w.top = top;
        w.width = width;
        w.height = height;
        positioned_ = true;
        return S_OK;
    });
}

HRESULT VideoRenderer::GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    std::lock_guard lock(windowMutex_);
    *left = window_.left;
    *top = window_.top;
    *width = window_.width;
    *height = window_.height;
    return S_OK;
}

} // namespace platform::media
