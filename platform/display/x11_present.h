// Sending the changed part of a window's image to the X server. With MIT-SHM (a local server
// that lets us attach a segment) the rectangle goes through a shared segment per window and the
// server tells when it has read it; one put per window is in flight, and what changes meanwhile
// is sent when the server is done, so a slow server drops frames instead of queueing them.
// Without it (a remote display) XPutImage sends the rectangle straight from the window's image.
// Every call is made with the backend's display lock held; nothing here takes another lock.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <optional>

#include "display/window_image.h"
#include "win/user.h"

namespace platform::display {

class SharedImage;

class X11Present {
  public:
    // Probes MIT-SHM unless VISTREL_X11_SHM=0 asks for plain XPutImage.
    X11Present(Display* display, Visual* visual, int depth);
    ~X11Present();
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    bool sharedMemory() const { return shmEvent_ >= 0; }

    // Sends `area` (image coordinates, cut to the image) of `view` to the same place of `target`.
    void put(Window target, GC gc, const WindowImageView& view, const RECT& area);
    // For an event of the display: when it says the server finished reading `target`'s segment,
    // answers that window and the area changed since, if any (empty when nothing waits).
    std::optional<std::pair<Window, RECT>> completed(const XEvent& event);
    // The window went away: its segment goes too.
    void forget(Window target);
    // The connection is dead: the segments are let go without a word to the server.
    void abandon();

  private:
    Display* display_;
    Visual* visual_;
    int depth_;
    int shmEvent_ = -1; // the completion event's type, -1 without MIT-SHM
    std::map<Window, std::unique_ptr<SharedImage>> images_;
};

} // namespace platform::display
