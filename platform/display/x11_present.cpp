#include "display/x11_present.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/debug.h"

namespace platform::display {
namespace {

bool empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT unite(const RECT& a, const RECT& b) {
    if (empty(a)) {
        return b;
    }
    if (empty(b)) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The area cut to the image; empty when nothing of it lies inside.
RECT clipped(const RECT& area, const WindowImageView& view) {
    return RECT{std::max<LONG>(0, area.left), std::max<LONG>(0, area.top),
                std::min<LONG>(view.width, area.right), std::min<LONG>(view.height, area.bottom)};
}

// A segment is shared only with a server on this machine, reached through a local socket.
bool localConnection(Display* display) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return ::getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address),
                         &length) == 0 &&
           address.ss_family == AF_UNIX;
}

} // namespace

// One window's shared segment, the size of its image, and the put the server has not yet read.
class SharedImage {
  public:
    SharedImage(Display* display, Visual* visual, int depth, int width, int height)
        : display_(display) {
        image_ =
            XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &info_,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image_ == nullptr) {
            return;
        }
        const auto bytes = static_cast<std::size_t>(image_->bytes_per_line) * image_->height;
        info_.shmid = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (info_.shmid < 0) {
            return;
        }
        void* memory = ::shmat(info_.shmid, nullptr, 0);
        if (memory != reinterpret_cast<void*>(-1)) {
            info_.shmaddr = image_->data = static_cast<char*>(memory);
            info_.readOnly = False; // the probe reads into it
            attached_ = XShmAttach(display, &info_) != 0;
            // Both ends hold it from the attach on; marked for removal now, it goes with them
            // however the process ends.
            XSync(display, False);
        }
        ::shmctl(info_.shmid, IPC_RMID, nullptr);
    }

    ~SharedImage() {
        if (attached_) {
            XShmDetach(display_, &info_);
        }
        if (info_.shmaddr != nullptr) {
            ::shmdt(info_.shmaddr);
        }
        if (image_ != nullptr) {
            image_->data = nullptr; // not Xlib's to free
            XDestroyImage(image_);
        }
    }

    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    bool usable() const { return attached_; }
    void abandon() { attached_ = false; }
    bool fits(const WindowImageView& view) const {
        return image_->width == view.width && image_->height == view.height;
    }
    ShmSeg segment() const { return info_.shmseg; }
    // Whether the server reads and writes the segment: a refused attach fails the read.
    bool readBack(Drawable from) { return XShmGetImage(display_, from, image_, 0, 0, AllPlanes); }

    // Copies the rectangle into the segment and asks the server to show it.
    void put(Window target, GC gc, const WindowImageView& view, const RECT& r) {
        const auto columns = static_cast<std::size_t>(r.right - r.left);
        const auto* from = reinterpret_cast<const char*>(view.pixels);
        for (LONG y = r.top; y < r.bottom; ++y) {
            std::memcpy(image_->data + static_cast<std::size_t>(y) * image_->bytes_per_line +
                            static_cast<std::size_t>(r.left) * 4,
                        from + static_cast<std::size_t>(y) * view.stride +
                            static_cast<std::size_t>(r.left) * 4,
                        columns * 4);
        }
        XShmPutImage(display_, target, gc, image_, r.left, r.top, r.left, r.top,
                     static_cast<unsigned>(columns), static_cast<unsigned>(r.bottom - r.top), True);
        inFlight = true;
    }

    bool inFlight = false;
    RECT waiting{}; // changed while a put was in flight

  private:
    Display* display_;
    XShmSegmentInfo info_{};
    XImage* image_ = nullptr;
    bool attached_ = false;
};

X11Present::X11Present(Display* display, Visual* visual, int depth)
    : display_(display), visual_(visual), depth_(depth) {
    const char* wanted = std::getenv("VISTREL_X11_SHM");
    if ((wanted != nullptr && std::strcmp(wanted, "0") == 0) || !localConnection(display) ||
        !XShmQueryExtension(display)) {
        VISTREL_DEBUG("x11", "presenting with XPutImage");
        return;
    }
    // A server in another IPC namespace refuses the attach: a one-pixel read through a
    // test segment tells, and its error goes to the backend's quiet handler.
    SharedImage probe(display, visual, depth, 1, 1);
    if (!probe.usable() || !probe.readBack(DefaultRootWindow(display))) {
        VISTREL_DEBUG("x11", "the server cannot attach our segments: presenting with XPutImage");
        return;
    }
    shmEvent_ = XShmGetEventBase(display) + ShmCompletion;
    VISTREL_DEBUG("x11", "presenting through MIT-SHM");
}

X11Present::~X11Present() = default;

void X11Present::put(Window target, GC gc, const WindowImageView& view, const RECT& area) {
    const RECT r = clipped(area, view);
    if (empty(r) || view.pixels == nullptr) {
        return;
    }
    if (sharedMemory()) {
        auto& image = images_[target];
        if (image && image->fits(view) && image->inFlight) {
            image->waiting = unite(image->waiting, r);
            return;
        }
        if (!image || !image->fits(view)) {
            // A put still in flight reads the old segment: the server is done with it once
            // the detach is processed, which comes after the put.
            image =
                std::make_unique<SharedImage>(display_, visual_, depth_, view.width, view.height);
        }
        if (image->usable()) {
            image->put(target, gc, view, r);
            return;
        }
        images_.erase(target);
    }
    XImage ximage{};
    ximage.width = view.width;
    ximage.height = view.height;
    ximage.format = ZPixmap;
    ximage.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(view.pixels));
    ximage.byte_order = LSBFirst;
    ximage.bitmap_unit = 32;
    ximage.bitmap_bit_order = LSBFirst;
    ximage.bitmap_pad = 32;
    ximage.depth = depth_;
    ximage.bytes_per_line = view.stride;
    ximage.bits_per_pixel = 32;
    ximage.red_mask = 0xFF0000;
    ximage.green_mask = 0x00FF00;
    ximage.blue_mask = 0x0000FF;
    XInitImage(&ximage);
    XPutImage(display_, target, gc, &ximage, r.left, r.top, r.left, r.top,
              static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top));
}

std::optional<std::pair<Window, RECT>> X11Present::completed(const XEvent& event) {
    if (!sharedMemory() || event.type != shmEvent_) {
        return std::nullopt;
    }
    const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
    auto it = images_.find(done.drawable);
    if (it == images_.end() || it->second->segment() != done.shmseg) {
        return std::nullopt; // a segment since replaced
    }
    SharedImage& image = *it->second;
    image.inFlight = false;
    const RECT waiting = std::exchange(image.waiting, RECT{});
    return std::pair{done.drawable, waiting};
}

void X11Present::forget(Window target) {
    images_.erase(target);
}

void X11Present::abandon() {
    for (auto& [target, image] : images_) {
        image->abandon();
    }
    images_.clear();
}

} // namespace platform::display
