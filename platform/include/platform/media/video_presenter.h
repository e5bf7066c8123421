// Where the video renderer's pictures go to be seen. The window layer installs a presenter
// that paints each renderer's picture into a child window of the renderer's owner; without
// one, the picture is kept in memory only (IVideoFrameAccess).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win/media.h"

namespace platform::media {

struct VideoWindowState {
    HWND owner = nullptr;
    LONG style = 0;
    bool visible = false;
    bool autoShow = true;
    HWND messageDrain = nullptr;
    // In the owner's client coordinates.
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
};

// A picture the renderer drew: width * height 32-bit pixels, rows from the top. Never changed
// while anyone but the renderer holds it, so a presenter may keep it for its repaints instead
// of copying it; it lets go of it on the thread that brought it (or when the renderer goes), as
// the renderer reuses a picture nobody else holds without further ordering.
using VideoPixels = std::shared_ptr<const std::vector<std::uint32_t>>;

// Called on the thread that changed the window state, or on a streaming thread for frames;
// the renderer is identified by its IVideoWindow (not referenced). Must not call back into
// the renderer, and should return quickly.
class VideoPresenter {
  public:
    virtual ~VideoPresenter() = default;
    virtual void windowChanged(IVideoWindow* renderer, const VideoWindowState& state) = 0;
    virtual void frameDrawn(IVideoWindow* renderer, const VideoPixels& picture, LONG width,
                            LONG height, const VideoWindowState& state) = 0;
    virtual void rendererGone(IVideoWindow* renderer) = 0;
};

// Installs the presenter for every renderer of the process; null removes it.
PLATFORM_API void setVideoPresenter(std::shared_ptr<VideoPresenter> presenter);

} // namespace platform::media
