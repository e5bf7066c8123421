// The video renderer's window state, the formats it takes, and what it hands to the presenter
// of the window layer.
#include <gtest/gtest.h>

#include <mutex>

#include "graph_recipes.h"
#include "media_fixture.h"
#include "platform/media/media_type.h"
#include "platform/media/test_hooks.h"
#include "platform/media/video_presenter.h"
#include "win/ole.h"

namespace mediatest {
namespace {

class RecordingPresenter final : public platform::media::VideoPresenter {
  public:
    void windowChanged(IVideoWindow* renderer,
                       const platform::media::VideoWindowState& s) override {
        std::lock_guard lock(mutex);
        last = s;
        ++changes;
        seen = renderer;
    }
    void frameDrawn(IVideoWindow*, const platform::media::VideoPixels& pixels, LONG width,
                    LONG height, const platform::media::VideoWindowState& s) override {
        std::lock_guard lock(mutex);
        ++frames;
        firstPixel = (*pixels)[0];
        size = width * height;
        lastAtFrame = s;
    }
    void rendererGone(IVideoWindow* renderer) override {
        std::lock_guard lock(mutex);
        gone = renderer;
    }

    std::mutex mutex;
    platform::media::VideoWindowState last, lastAtFrame;
    int changes = 0, frames = 0;
    LONG size = 0;
    std::uint32_t firstPixel = 0;
    IVideoWindow* seen = nullptr;
    IVideoWindow* gone = nullptr;
};

using RendererTest = MediaTest;

TEST_F(RendererTest, KeepsTheWindowStateAndHandsItToThePresenter) {
    auto presenter = std::make_shared<RecordingPresenter>();
    platform::media::setVideoPresenter(presenter);
    ComPtr<IVideoWindow> window;
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC, IID_IVideoWindow,
                               window.putVoid()),
              S_OK);
    IVideoWindow* const identity = window.get();
    const auto owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10042));

    EXPECT_EQ(window->put_Owner(reinterpret_cast<OAHWND>(owner)), S_OK);
    EXPECT_EQ(window->put_WindowStyle(WS_CHILD), S_OK);
    EXPECT_EQ(window->put_WindowStyle(WS_CHILD | 0x08000000 /* disabled */), E_INVALIDARG);
    EXPECT_EQ(window->SetWindowPosition(0, 0, 0, 0), S_OK);
    EXPECT_EQ(window->SetWindowPosition(0, 0, 319, 240), S_OK);
    EXPECT_EQ(window->SetWindowPosition(0, 0, -1, 240), E_INVALIDARG);
    EXPECT_EQ(window->put_Visible(5), E_INVALIDARG);

    OAHWND gotOwner = 0;
    LONG style = 0, left = 9, top = 9, width = 0, height = 0, visible = 1;
    window->get_Owner(&gotOwner);
    window->get_WindowStyle(&style);
    window->GetWindowPosition(&left, &top, &width, &height);
    window->get_Visible(&visible);
    EXPECT_EQ(reinterpret_cast<HWND>(gotOwner), owner);
    EXPECT_EQ(style, static_cast<LONG>(WS_CHILD));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(width, 319);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(visible, OAFALSE) << "shown only when the graph runs";
    {
        std::lock_guard lock(presenter->mutex);
        EXPECT_EQ(presenter->changes, 4);
        EXPECT_EQ(presenter->seen, identity);
        EXPECT_EQ(presenter->last.owner, owner);
        EXPECT_EQ(presenter->last.width, 319);
    }
    window.reset();
    EXPECT_EQ(presenter->gone, identity);
    platform::media::setVideoPresenter(nullptr);
}

TEST_F(RendererTest, ShowsItselfWhenRunAndPresentsEachFrame) {
    auto presenter = std::make_shared<RecordingPresenter>();
    platform::media::setVideoPresenter(presenter);
    {
        platform::media::ManualFramePacing pacing;
        PreviewGraph preview;
        ASSERT_EQ(preview.build(PreviewGraph::Recipe::NT), S_OK);
        preview.start(nullptr, 319, 240);
        pacing.step(2);
        LONG visible = OAFALSE;
        preview.videoWindow->get_Visible(&visible);
        EXPECT_EQ(visible, OATRUE);
        {
            std::lock_guard lock(presenter->mutex);
            EXPECT_EQ(presenter->frames, 2);
            EXPECT_EQ(presenter->size, 320 * 240);
            EXPECT_EQ(presenter->lastAtFrame.width, 319);
            EXPECT_EQ(presenter->lastAtFrame.style, static_cast<LONG>(WS_CHILD));
            EXPECT_EQ(presenter->firstPixel >> 24, 0xFFu) << "opaque pixels";
        }
        preview.tearDown();
    }
    platform::media::setVideoPresenter(nullptr);
}

TEST_F(RendererTest, TakesTheVideoFormatsItCanShow) {
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                               renderer.putVoid()),
              S_OK);
    auto input = pinNamed(renderer.get(), u"Input");
    ASSERT_TRUE(input);
    struct Case {
        const char* what;
        platform::media::MediaType type;
        HRESULT expected;
    };
    const Case cases[] = {
        {"YUY2", platform::media::videoMediaType(MEDIASUBTYPE_YUY2, 320, 240, 16, 0x32595559, 0),
         S_OK},
        {"RGB24 bottom-up", platform::media::videoMediaType(MEDIASUBTYPE_RGB24, 320, 240, 24, 0, 0),
         S_OK},
        {"RGB32 top-down", platform::media::videoMediaType(MEDIASUBTYPE_RGB32, 64, -48, 32, 0, 0),
         S_OK},
        {"YUY2 of odd width",
         platform::media::videoMediaType(MEDIASUBTYPE_YUY2, 321, 240, 16, 0x32595559, 0), S_FALSE},
        {"bit count not of the subtype",
         platform::media::videoMediaType(MEDIASUBTYPE_RGB24, 320, 240, 32, 0, 0), S_FALSE},
        {"no picture", platform::media::videoMediaType(MEDIASUBTYPE_RGB24, 0, 240, 24, 0, 0),
         S_FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(input->QueryAccept(&c.type.get()), c.expected) << c.what;
    }
    ComPtr<IVideoFrameAccess> frames;
    ASSERT_EQ(renderer->QueryInterface(IID_IVideoFrameAccess, frames.putVoid()), S_OK);
    BYTE pixel[4];
    EXPECT_EQ(frames->CopyFrame(pixel, sizeof pixel, nullptr), VFW_E_NOT_CONNECTED);
}

} // namespace
} // namespace mediatest
