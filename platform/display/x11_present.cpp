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

// How many puts to a window may be on their way to the server before one asks to be confirmed.
constexpr int kPutsPerCompletion = 8;

bool empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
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

// A shared segment with an image header over it. Made and attached with the link's lock held;
// detached by the owner, with the lock, while the connection lives.
class SharedImage {
  public:
    SharedImage(Display* display, Visual* visual, int depth, int width, int height) {
        image_ =
            XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &info_,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
        // The window image's rows lie width * 4 bytes apart: the segment must agree.
        if (image_ == nullptr || image_->bytes_per_line != width * 4) {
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
    void detach(Display* display) {
        if (attached_) {
            XShmDetach(display, &info_);
            attached_ = false;
        }
    }
    bool fits(const WindowImageView& view) const {
        return image_->width == view.width && image_->height == view.height &&
               image_->bytes_per_line == view.stride;
    }
    XImage* image() const { return image_; }
    std::uint32_t* pixels() const { return reinterpret_cast<std::uint32_t*>(info_.shmaddr); }
    // Whether the server reads and writes the segment: a refused attach fails the read.
    bool readBack(Display* display, Drawable from) {
        return XShmGetImage(display, from, image_, 0, 0, AllPlanes);
    }

  private:
    XShmSegmentInfo info_{};
    XImage* image_ = nullptr;
    bool attached_ = false;
};

namespace {

// A window image's memory in a segment; its end detaches the segment while the connection
// lives, whichever thread drops the image.
class SharedMemory final : public ImageMemory {
  public:
    SharedMemory(std::weak_ptr<X11Link> link, std::unique_ptr<SharedImage> image)
        : link_(std::move(link)), image_(std::move(image)) {}
    ~SharedMemory() override {
        if (auto link = link_.lock()) {
            std::lock_guard lock(link->mutex);
            link->images.erase(image_->pixels());
            if (link->display != nullptr && !link->lost) {
                image_->detach(link->display);
            }
        }
    }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    std::uint32_t* pixels() override { return image_->pixels(); }

  private:
    std::weak_ptr<X11Link> link_;
    std::unique_ptr<SharedImage> image_;
};

} // namespace

X11Present::X11Present(std::shared_ptr<X11Link> link, Visual* visual, int depth)
    : link_(std::move(link)), visual_(visual), depth_(depth) {
    Display* display = link_->display;
    const char* wanted = std::getenv("VISTREL_X11_SHM");
    if ((wanted != nullptr && std::strcmp(wanted, "0") == 0) || !localConnection(display) ||
        !XShmQueryExtension(display)) {
        VISTREL_DEBUG("x11", "presenting with XPutImage");
        return;
    }
    // A server in another IPC namespace refuses the attach: a one-pixel read through a
    // test segment tells, and its error goes to the backend's quiet handler.
    SharedImage probe(display, visual, depth, 1, 1);
    const bool works = probe.usable() && probe.readBack(display, DefaultRootWindow(display));
    probe.detach(display);
    if (!works) {
        VISTREL_DEBUG("x11", "the server cannot attach our segments: presenting with XPutImage");
        return;
    }
    shmEvent_ = XShmGetEventBase(display) + ShmCompletion;
    VISTREL_DEBUG("x11", "presenting through MIT-SHM");
}

std::unique_ptr<ImageMemory> X11Present::makeMemory(int width, int height) {
    if (!sharedMemory()) {
        return nullptr;
    }
    std::lock_guard lock(link_->mutex);
    if (link_->display == nullptr || link_->lost) {
        return nullptr;
    }
    auto image = std::make_unique<SharedImage>(link_->display, visual_, depth_, width, height);
    if (!image->usable()) {
        return nullptr;
    }
    link_->images[image->pixels()] = image.get();
    return std::make_unique<SharedMemory>(link_, std::move(image));
}

void X11Present::put(Window target, GC gc, const WindowImageView& view, const RECT& area) {
    const RECT r = clipped(area, view);
    if (empty(r) || view.pixels == nullptr) {
        return;
    }
    Display* display = link_->display;
    const auto columns = static_cast<unsigned>(r.right - r.left);
    const auto rows = static_cast<unsigned>(r.bottom - r.top);
    if (sharedMemory()) {
        auto it = link_->images.find(view.pixels);
        if (it != link_->images.end() && it->second->fits(view)) {
            Flight& flight = flights_[target];
            if (flight.inFlight) {
                UnionRect(&flight.waiting, &flight.waiting, &r);
                return;
            }
            // The server reads puts in order: the completion of one tells that every put before
            // it is done too, so only every few puts ask for one (each completion wakes the event
            // thread) and no more than that many are ever queued at the server.
            const bool confirm = ++flight.unconfirmed >= kPutsPerCompletion;
            XShmPutImage(display, target, gc, it->second->image(), r.left, r.top, r.left, r.top,
                         columns, rows, confirm ? True : False);
            if (confirm) {
                flight.inFlight = true;
                flight.unconfirmed = 0;
            }
            return;
        }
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
    XPutImage(display, target, gc, &ximage, r.left, r.top, r.left, r.top, columns, rows);
}

std::optional<std::pair<Window, RECT>> X11Present::completed(const XEvent& event) {
    if (!sharedMemory() || event.type != shmEvent_) {
        return std::nullopt;
    }
    const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
    auto it = flights_.find(done.drawable);
    if (it == flights_.end()) {
        return std::nullopt;
    }
    it->second.inFlight = false;
    const RECT waiting = std::exchange(it->second.waiting, RECT{});
    return std::pair{done.drawable, waiting};
}

void X11Present::forget(Window target) {
    flights_.erase(target);
}

} // namespace platform::display
