// Sending the changed part of a window's image to the X server. With MIT-SHM (a local server
// that lets us attach a segment) the window images themselves live in segments shared with the
// server, and the changed rectangle is sent straight from the image with XShmPutImage. A few puts
// per window may be queued at the server, the last of them asking it to tell when it has read
// it; what changes while that one is in flight is sent when the server is done, so a slow server
// drops frames instead of queueing them. Without it (a remote display, an image made before the
// display) XPutImage sends the rectangle straight from the window's image. Every call is made
// with the link's lock held, but for makeMemory.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "display/window_image.h"
#include "win/user.h"

namespace platform::display {

class SharedImage;

// The connection as the backend and the images' memory share it: Xlib is used only under
// `mutex`; `display` is null once the backend closed it, `lost` once it broke.
struct X11Link {
    std::mutex mutex;
    Display* display = nullptr;
    std::atomic<bool> lost{false};
    // The live segments by the address of their pixels.
    std::map<const void*, SharedImage*> images;
};

class X11Present {
  public:
    // Probes MIT-SHM unless VISTREL_X11_SHM=0 asks for plain XPutImage. Called with the lock.
    X11Present(std::shared_ptr<X11Link> link, Visual* visual, int depth);
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    bool sharedMemory() const { return shmEvent_ >= 0; }

    // Memory for a window image in a new shared segment; null without MIT-SHM or when the
    // server refuses it. Takes the lock itself.
    std::unique_ptr<ImageMemory> makeMemory(int width, int height);
    // Sends `area` (image coordinates, cut to the image) of `view` to the same place of `target`.
    void put(Window target, GC gc, const WindowImageView& view, const RECT& area);
    // For an event of the display: when it says the server finished reading a put to a window,
    // answers that window and the area changed since, if any (empty when nothing waits).
    std::optional<std::pair<Window, RECT>> completed(const XEvent& event);
    // The window went away.
    void forget(Window target);

  private:
    struct Flight {
        bool inFlight = false; // a put that asked for its completion is not yet done
        int unconfirmed = 0;   // puts sent since the last that asked
        RECT waiting{};
    };

    std::shared_ptr<X11Link> link_;
    Visual* visual_;
    int depth_;
    int shmEvent_ = -1; // the completion event's type, -1 without MIT-SHM
    std::map<Window, Flight> flights_;
};

} // namespace platform::display
