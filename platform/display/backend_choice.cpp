// Which display this process presents on: X11 when DISPLAY names a server that answers,
// headless otherwise. VISTREL_DISPLAY=headless forces headless (the unit tests do), so a
// developer's desktop never receives test windows.
#include <cstdlib>
#include <memory>
#include <string_view>

#include "display/headless_backend.h"
#include "display/x11_backend.h"
#include "gdi/fonts.h"
#include "kernel/instance.h"

namespace platform::display {
namespace {

struct ChosenBackend {
    std::unique_ptr<Backend> backend;

    ChosenBackend() {
        const char* forced = std::getenv("VISTREL_DISPLAY");
        const bool headless = forced != nullptr && std::string_view(forced) == "headless";
        const char* display = std::getenv("DISPLAY");
        if (!headless && display != nullptr && *display != '\0') {
            // The font configuration loads on a thread of its own while the connection is
            // made; the first window's text waits for it, so it starts first.
            gdi::startTextEngine();
            backend = makeX11Backend(display);
        }
        if (!backend) {
            backend = std::make_unique<HeadlessBackend>();
        }
    }
};

} // namespace

Backend& backend() {
    return *service<ChosenBackend>().backend;
}

} // namespace platform::display
