#include "preview_fixture.h"

#include "capturesink/capture_sink.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/install.h"
#include "platform/media/registration.h"
#include "platform/settings.h"
#include "win/ole.h"

namespace previewtest {
namespace {

constexpr int kPreviewId = 1065;
// An unregistered class: a device naming it cannot be bound to a filter.
constexpr CLSID kNoSuchFilter = {
    0x5A1C9E07, 0x44B2, 0x4D6A, {0x9F, 0x13, 0x70, 0x2E, 0xC4, 0x8B, 0x16, 0xD5}};

HWND createHost() {
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = DefWindowProcA;
    hostClass.lpszClassName = "PreviewTestHost";
    RegisterClassA(&hostClass);
    return CreateWindowExA(0, "PreviewTestHost", "Preview host",
                           WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
}

} // namespace

void PreviewTest::SetUp() {
    MediaTest::SetUp();
    platform::media::setVideoPresenter(windows);
    ASSERT_TRUE(host.SubclassWindow(createHost()));
    // The control as the dialog has it after its initialisation: 326 x 245 pixels.
    HWND control = CreateWindowExA(
        0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | SS_SUNKEN, 7, 7, 326, 245,
        host.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPreviewId)), nullptr, nullptr);
    ASSERT_TRUE(preview.SubclassWindow(control));
}

void PreviewTest::TearDown() {
    preview.TearDown();
    for (; comInits_ > 0; --comInits_) {
        CoUninitialize();
    }
    if (preview.m_hWnd != nullptr) {
        preview.DestroyWindow();
    }
    if (host.m_hWnd != nullptr) {
        host.DestroyWindow();
    }
    platform::media::setVideoPresenter(nullptr);
    platform::setPlatformFamily(VER_PLATFORM_WIN32_NT);
    // A test may have unregistered a class; the leak checks read the registration.
    EXPECT_TRUE(glimmercam::install());
    EXPECT_TRUE(capturesink::install());
    MediaTest::TearDown();
}

int PreviewTest::build() {
    const DWORD family = platform::platformFamily();
    if (family == VER_PLATFORM_WIN32_WINDOWS || family == VER_PLATFORM_WIN32_NT) {
        ++comInits_;
    }
    return preview.BuildGraph();
}

void PreviewTest::useFamily(DWORD family) {
    platform::setPlatformFamily(family);
}

std::string PreviewTest::pointersSet() const {
    const struct {
        const void* field;
        char letter;
    } fields[] = {{preview.m_captureBuilder, 'B'}, {preview.m_captureFilter, 'F'},
                  {preview.m_graph, 'G'},          {preview.m_streamConfig, 'S'},
                  {preview.m_videoWindow, 'W'},    {preview.m_mediaControl, 'M'},
                  {preview.m_captureSink, 'K'}};
    std::string text;
    for (const auto& f : fields) {
        if (!text.empty()) {
            text += ' ';
        }
        text += f.field != nullptr ? f.letter : '-';
    }
    return text;
}

void removeCameraDevice() {
    ASSERT_TRUE(platform::media::unregisterCategoryDevice(
        CLSID_VideoInputDeviceCategory,
        glimmercam::interfaceKeyName(glimmercam::kVideoDevicePath)));
}

void addDevice(const std::string& instance, const std::string& friendlyName, bool bindable) {
    ASSERT_TRUE(platform::media::registerCategoryDevice(
        CLSID_VideoInputDeviceCategory, instance, friendlyName,
        bindable ? glimmercam::kCaptureFilterClass : kNoSuchFilter, glimmercam::kVideoDevicePath));
}

void WindowLog::windowChanged(IVideoWindow*, const platform::media::VideoWindowState& state) {
    std::lock_guard lock(mutex_);
    changes_.push_back(state);
}

void WindowLog::rendererGone(IVideoWindow*) {
    std::lock_guard lock(mutex_);
    ++gone_;
}

std::vector<platform::media::VideoWindowState> WindowLog::changes() {
    std::lock_guard lock(mutex_);
    return changes_;
}

int WindowLog::renderersGone() {
    std::lock_guard lock(mutex_);
    return gone_;
}

void WindowLog::clear() {
    std::lock_guard lock(mutex_);
    changes_.clear();
    gone_ = 0;
}

} // namespace previewtest
