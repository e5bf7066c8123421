// Shared set-up of the preview tests: the media framework with the camera and the capture sink
// installed (and the check that no media object, module or device outlives a test), a host
// window with the preview control 1065 inside it, and the virtual clock.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "afx/afx.h"
#include "media_fixture.h"
#include "platform/clock.h"
#include "platform/media/video_presenter.h"
#include "preview/preview_graph.h"

namespace previewtest {

using platform::ComPtr;

// What the renderers told the window layer: every change of their video window, and whether a
// renderer went away.
class WindowLog final : public platform::media::VideoPresenter {
  public:
    void windowChanged(IVideoWindow*, const platform::media::VideoWindowState& state) override;
    void frameDrawn(IVideoWindow*, const platform::media::VideoPixels&, LONG, LONG,
                    const platform::media::VideoWindowState&) override {}
    void rendererGone(IVideoWindow*) override;

    std::vector<platform::media::VideoWindowState> changes();
    int renderersGone();
    void clear();

  private:
    std::mutex mutex_;
    std::vector<platform::media::VideoWindowState> changes_;
    int gone_ = 0;
};

class PreviewTest : public mediatest::MediaTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // BuildGraph, keeping count of the COM initialisations it makes so that they are undone.
    int build();
    // The platform family GetVersionExA answers from now on (2 again after each test).
    static void useFamily(DWORD family);

    // Which interface fields are set, in declaration order, as a text such as "B F G S W M -".
    std::string pointersSet() const;

    platform::ScopedVirtualClock clock;
    std::shared_ptr<WindowLog> windows = std::make_shared<WindowLog>();
    CWnd host;
    CPreviewGraph preview;

  private:
    int comInits_ = 0;
};

// The video input devices: the camera's own entry removed, and entries of our own added
// (in this order) with the camera's filter class, or an unregistered class, behind them.
void removeCameraDevice();
void addDevice(const std::string& instance, const std::string& friendlyName, bool bindable = true);

} // namespace previewtest
