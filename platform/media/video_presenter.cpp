// The one presenter of the process that shows the renderers' pictures.
#include <mutex>

#include "kernel/instance.h"
#include "media/video_renderer.h"

namespace platform::media {
namespace {

struct PresenterSlot {
    std::mutex mutex;
    std::shared_ptr<VideoPresenter> presenter;
};

PresenterSlot& slot() {
    return service<PresenterSlot>();
}

} // namespace

void setVideoPresenter(std::shared_ptr<VideoPresenter> presenter) {
    std::lock_guard lock(slot().mutex);
    slot().presenter = std::move(presenter);
}

std::shared_ptr<VideoPresenter> currentPresenter() {
    std::lock_guard lock(slot().mutex);
    return slot().presenter;
}

} // namespace platform::media
