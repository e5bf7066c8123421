// The screen's size and what the display presents.
#include "platform/screen.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "display/backend.h"
#include "kernel/instance.h"

namespace platform::screen {
namespace {

struct ScreenSize {
    std::atomic<int> width{0};
    std::atomic<int> height{0};

    ScreenSize() {
        int w = 1280;
        int h = 1024;
        if (const char* text = std::getenv("VISTREL_SCREEN_SIZE")) {
            int rw = 0;
            int rh = 0;
            if (std::sscanf(text, "%dx%d", &rw, &rh) == 2 && rw > 0 && rh > 0) {
                w = rw;
                h = rh;
            }
        }
        width = w;
        height = h;
    }
};

} // namespace

void setSize(int width, int height) {
    auto& size = service<ScreenSize>();
    size.width = width;
    size.height = height;
}

SIZE size() {
    display::backend(); // a real display sets the size when it opens
    auto& size = service<ScreenSize>();
    return SIZE{size.width.load(), size.height.load()};
}

std::vector<Surface> surfaces() {
    std::vector<Surface> out;
    const HWND foreground = GetForegroundWindow();
    for (const auto& state : display::backend().surfaces()) {
        out.push_back(Surface{state.window, state.title, state.rect, state.visible, state.iconic,
                              state.window == foreground, state.smallIcon, state.bigIcon});
    }
    return out;
}

} // namespace platform::screen
