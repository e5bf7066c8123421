// The X11 display. One connection, used only under mutex_ (so Xlib needs no thread support of
// its own); the event thread waits in poll() with the lock released, and any thread that
// makes Xlib read events while drawing wakes it through an eventfd. Nothing here calls into the
// window manager with mutex_ held: surfaceChanged arrives with the window manager's lock held,
// so the event thread delivers input and reads window images only after letting go of mutex_.
#include "display/x11_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "display/display_scale.h"
#include "display/headless_backend.h"
#include "display/window_image.h"
#include "display/x11_keys.h"
#include "display/x11_present.h"
#include "display/x11_window_properties.h"
#include "platform/debug.h"
#include "platform/screen.h"
#include "session/wake_pipe.h"

namespace platform::display {
namespace {

// Xlib's default error handler ends the process; a request on a window that went away in
// the meantime (focus on an unmapped window, a late property change) is harmless here.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// Xlib's own message would be a second line; the session bridge says it once.
int quietIOError(Display*) {
    return 0;
}

struct XSurface {
    Window id = 0;
    SurfaceState state;
    bool mapped = false; // MapNotify seen
    bool wantsFocus = false;
    // Inside a window manager's frame: ConfigureNotify then tells the place in the frame, and
    // only the manager's synthetic ones tell the place on the screen.
    bool reparented = false;
    // Places we asked for that the server has not yet confirmed, oldest first: their
    // ConfigureNotify is our own move coming back, not a move to follow.
    std::deque<POINT> requested;
};

struct ExposeAction {
    HWND window;
    RECT area;
};
struct CloseAction {
    HWND window;
};
struct FocusAction {
    HWND window;
};
struct MoveAction {
    HWND window;
    POINT to;
};
struct FocusLostAction {
    HWND window;
};
// The modifier keys as the server has them now; the platform may have missed their release.
struct ModifiersAction {
    bool shift;
    bool control;
    bool alt;
};
// What changed while the server was still reading the window's last picture.
struct PresentAction {
    HWND window;
    RECT area;
};
using Action = std::variant<InputEvent, ExposeAction, CloseAction, FocusAction, MoveAction,
                            FocusLostAction, ModifiersAction, PresentAction>;

// Enough for the moves of a drag in flight; beyond it the oldest are forgotten.
constexpr std::size_t kMaxRequested = 32;

class X11Backend final : public HeadlessBackend {
  public:
    X11Backend(Display* display, Visual* visual, int depth, int scale)
        : scale_(scale), link_(makeLink(display)), mutex_(link_->mutex), display_(display),
          visual_(visual), depth_(depth), atoms_(display), present_(link_, visual, depth),
          wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        gc_ = XCreateGC(display_, DefaultRootWindow(display_), 0, nullptr);
        const int screen = DefaultScreen(display_);
        platform::screen::setSize(DisplayWidth(display_, screen) / scale_,
                                  DisplayHeight(display_, screen) / scale_);
        thread_ = std::thread([this] { run(); });
        // The event thread reads window images and delivers input through other services; it
        // must end before the platform instance starts taking them down at exit.
        std::atexit([] {
            if (auto* x11 = dynamic_cast<X11Backend*>(&backend())) {
                x11->stopEvents();
            }
        });
    }

    ~X11Backend() override {
        stopEvents();
        std::lock_guard lock(mutex_);
        link_->display = nullptr; // images dropped later leave the server alone
        if (lost_) {
            // Xlib may hold its own lock from the failed call: nothing more goes to it.
            ::close(wake_);
            return;
        }
        for (auto& [window, surface] : surfaces_) {
            present_.forget(surface.id);
            XDestroyWindow(display_, surface.id);
        }
        surfaces_.clear();
        XFreeGC(display_, gc_);
        XCloseDisplay(display_);
        ::close(wake_);
    }

    void surfaceChanged(const SurfaceState& state) override {
        HeadlessBackend::surfaceChanged(state);
        std::lock_guard lock(mutex_);
        if (lost_) {
            return;
        }
        auto it = surfaces_.find(state.window);
        if (it == surfaces_.end()) {
            if (!state.visible) {
                return; // an X window only once there is something to show
            }
            it = surfaces_.try_emplace(state.window).first;
            create(it->second, state);
        } else {
            update(it->second, state);
        }
        flushLocked();
    }

    void surfaceDestroyed(HWND window) override {
        HeadlessBackend::surfaceDestroyed(window);
        std::lock_guard lock(mutex_);
        if (lost_) {
            return;
        }
        auto it = surfaces_.find(window);
        if (it == surfaces_.end()) {
            return;
        }
        present_.forget(it->second.id);
        XDestroyWindow(display_, it->second.id);
        surfaces_.erase(it);
        flushLocked();
    }

    void surfacePainted(HWND window, const RECT& area) override {
        {
            std::lock_guard lock(mutex_);
            auto it = surfaces_.find(window);
            if (lost_ || it == surfaces_.end() || !it->second.state.visible) {
                return;
            }
        }
        present(window, device(area));
    }

    int scale() const override { return scale_; }

    bool beginWindowMove(HWND window, POINT, bool byKeyboard) override {
        std::lock_guard lock(mutex_);
        auto it = surfaces_.find(window);
        if (lost_ || it == surfaces_.end() || !it->second.reparented ||
            !managerMovesWindows(display_, atoms_)) {
            return false;
        }
        const Window id = it->second.id;
        Window root = None;
        Window child = None;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int buttons = 0;
        XQueryPointer(display_, id, &root, &child, &rootX, &rootY, &x, &y, &buttons);
        if (!byKeyboard && (buttons & Button1Mask) == 0) {
            return false; // the press is over already
        }
        // The manager needs the pointer: our press's implicit grab goes.
        XUngrabPointer(display_, CurrentTime);
        constexpr long kMove = 8;
        constexpr long kMoveByKeyboard = 10;
        constexpr long kNormalSource = 1;
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = id;
        request.xclient.message_type = atoms_.netMoveResize;
        request.xclient.format = 32;
        request.xclient.data.l[0] = rootX;
        request.xclient.data.l[1] = rootY;
        request.xclient.data.l[2] = byKeyboard ? kMoveByKeyboard : kMove;
        request.xclient.data.l[3] = byKeyboard ? 0 : Button1;
        request.xclient.data.l[4] = kNormalSource;
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
        flushLocked();
        return true;
    }

    std::unique_ptr<ImageMemory> imageMemory(int width, int height) override {
        if (lost_) {
            return nullptr;
        }
        auto memory = present_.makeMemory(width, height);
        if (memory) {
            // The attach's round trip may have read events for the event thread.
            std::lock_guard lock(mutex_);
            flushLocked();
        }
        return memory;
    }

    void stopEvents() {
        if (thread_.joinable()) {
            stopping_ = true;
            wake();
            thread_.join();
        }
    }

  private:
    static std::shared_ptr<X11Link> makeLink(Display* display) {
        auto link = std::make_shared<X11Link>();
        link->display = display;
        return link;
    }

    void create(XSurface& surface, const SurfaceState& state) {
        const RECT r = device(state.rect);
        XSetWindowAttributes attributes{};
        attributes.background_pixel = 0xF0F0F0;
        attributes.bit_gravity = NorthWestGravity;
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | KeyPressMask | KeyReleaseMask |
                                FocusChangeMask | StructureNotifyMask;
        // A menu is placed by the program alone, as menus are on X.
        attributes.override_redirect = state.kind == SurfaceKind::Menu ? True : False;
        surface.id = XCreateWindow(display_, DefaultRootWindow(display_), r.left, r.top, width(r),
                                   height(r), 0, depth_, InputOutput, visual_,
                                   CWBackPixel | CWBitGravity | CWEventMask | CWOverrideRedirect,
                                   &attributes);
        setFixedProperties(display_, surface.id, atoms_);
        setKindProperties(display_, surface.id, state.kind);
        setTitle(display_, surface.id, atoms_, state.title);
        setPlacement(display_, surface.id, r);
        setIcons(display_, surface.id, atoms_, state.smallIcon, state.bigIcon);
        surface.state = state;
        surface.state.visible = false;
        surface.state.active = false;
        update(surface, state);
    }

    void update(XSurface& surface, const SurfaceState& state) {
        SurfaceState& old = surface.state;
        if (!EqualRect(&old.rect, &state.rect)) {
            // A change of size alone comes back with its place too.
            const RECT r = device(state.rect);
            surface.requested.push_back(POINT{r.left, r.top});
            if (surface.requested.size() > kMaxRequested) {
                surface.requested.pop_front();
            }
            setPlacement(display_, surface.id, r);
            XMoveResizeWindow(display_, surface.id, r.left, r.top, width(r), height(r));
        }
        if (old.title != state.title) {
            setTitle(display_, surface.id, atoms_, state.title);
        }
        if (old.smallIcon != state.smallIcon || old.bigIcon != state.bigIcon) {
            setIcons(display_, surface.id, atoms_, state.smallIcon, state.bigIcon);
        }
        const bool shown = state.visible && !state.iconic;
        const bool wasShown = old.visible && !old.iconic;
        if (shown && !wasShown) {
            XMapRaised(display_, surface.id);
            VISTREL_MARK("window mapped: \"%s\"", state.title.c_str());
        } else if (!shown && wasShown) {
            if (state.iconic && state.visible) {
                XIconifyWindow(display_, surface.id, DefaultScreen(display_));
            } else {
                XUnmapWindow(display_, surface.id);
            }
            surface.mapped = false;
        }
        if (state.active && !old.active && shown) {
            // The keyboard follows the platform's foreground window; a window not yet on the
            // screen takes the focus when its MapNotify arrives.
            XRaiseWindow(display_, surface.id);
            if (surface.mapped) {
                XSetInputFocus(display_, surface.id, RevertToParent, CurrentTime);
            } else {
                surface.wantsFocus = true;
            }
        }
        if (!state.active) {
            surface.wantsFocus = false;
        }
        old = state;
    }

    // `area` in the image's device pixels.
    void present(HWND window, const RECT& area) {
        // The image's lock first, then ours: mutex_ is taken last and nothing waits under it,
        // so a drawing thread never waits for the display while the display waits for it.
        readWindowImage(window, [&](const WindowImageView& view) {
            std::lock_guard lock(mutex_);
            auto it = surfaces_.find(window);
            if (lost_ || it == surfaces_.end()) {
                return;
            }
            present_.put(it->second.id, gc_, view, area);
            flushLocked();
        });
    }

    // Sends what is queued; if Xlib read events meanwhile, the event thread must look.
    void flushLocked() {
        if (lost_) {
            return;
        }
        XFlush(display_);
        if (XQLength(display_) > 0) {
            wake();
        }
    }

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    }

    void run() {
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_, POLLIN, 0}};
        while (!stopping_) {
            std::vector<Action> actions;
            bool queued = false;
            {
                std::lock_guard lock(mutex_);
                // One read takes all the server has sent; the queue then empties without asking
                // the socket again.
                if (!lost_) {
                    XEventsQueued(display_, QueuedAfterFlush);
                }
                while (!lost_ && XQLength(display_) > 0) {
                    XEvent event;
                    XNextEvent(display_, &event);
                    translate(event, actions);
                }
                if (focusLeft_ != nullptr && !lost_ && !focusIsOurs()) {
                    actions.push_back(FocusLostAction{focusLeft_});
                }
                focusLeft_ = nullptr;
                // A round trip above may have queued events the socket no longer shows.
                queued = !lost_ && XQLength(display_) > 0;
            }
            for (const auto& action : actions) {
                if (stopping_) {
                    break;
                }
                perform(action);
            }
            if (stopping_) {
                break;
            }
            if (lost_) {
                // A dead connection is always readable; only the wake-up is worth waiting for.
                fds[0].fd = -1;
            }
            if (queued) {
                continue;
            }
            ::poll(fds, 2, -1);
            if ((fds[1].revents & POLLIN) != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] auto got = ::read(wake_, &count, sizeof count);
            }
        }
    }

    // Caller holds mutex_. Whether the keyboard is on one of our windows (None and the root
    // count as ours: that is where it goes back to when one of ours is unmapped).
    bool focusIsOurs() {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(display_)) {
            return true;
        }
        HWND ignored = nullptr;
        return surfaceOf(focus, &ignored) != nullptr;
    }

    static ModifiersAction modifiersOf(unsigned int state) {
        return ModifiersAction{(state & ShiftMask) != 0, (state & ControlMask) != 0,
                               (state & Mod1Mask) != 0};
    }

    // Caller holds mutex_.
    ModifiersAction modifiersNow() {
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        auto down = [&](KeySym left, KeySym right) {
            for (KeySym symbol : {left, right}) {
                const KeyCode code = XKeysymToKeycode(display_, symbol);
                if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) {
                    return true;
                }
            }
            return false;
        };
        return ModifiersAction{down(XK_Shift_L, XK_Shift_R), down(XK_Control_L, XK_Control_R),
                               down(XK_Alt_L, XK_Alt_R)};
    }

    // Caller holds mutex_.
    XSurface* surfaceOf(Window id, HWND* window) {
        for (auto& [handle, surface] : surfaces_) {
            if (surface.id == id) {
                *window = handle;
                return &surface;
            }
        }
        return nullptr;
    }

    // Caller holds mutex_.
    void translate(XEvent& event, std::vector<Action>& actions) {
        HWND window = nullptr;
        XSurface* surface = surfaceOf(event.xany.window, &window);
        if (surface == nullptr) {
            return;
        }
        if (const auto done = present_.completed(event)) {
            const RECT& area = done->second;
            if (area.right > area.left && area.bottom > area.top) {
                actions.push_back(PresentAction{window, area});
            }
            return;
        }
        const RECT& rect = surface->state.rect;
        // On the bare root the server's screen points are the platform's, and they stay steady
        // while a move of ours is on its way. In a window manager's frame, points from the
        // platform's own placement of the window, so that the frame does not shift the input.
        auto at = [&](int x, int y, int rootX, int rootY) {
            return surface->reparented ? POINT{rect.left + logical(x), rect.top + logical(y)}
                                       : POINT{logical(rootX), logical(rootY)};
        };
        InputEvent input;
        switch (event.type) {
        case Expose: {
            // One read of the image per window and batch, however many rectangles came.
            const auto& e = event.xexpose;
            const RECT area{e.x, e.y, e.x + e.width, e.y + e.height};
            for (auto& action : actions) {
                auto* earlier = std::get_if<ExposeAction>(&action);
                if (earlier != nullptr && earlier->window == window) {
                    UnionRect(&earlier->area, &earlier->area, &area);
                    return;
                }
            }
            actions.push_back(ExposeAction{window, area});
            break;
        }
        case MapNotify:
            surface->mapped = true;
            if (surface->state.kind == SurfaceKind::Menu) {
                // An open menu takes the pointer, so that a click anywhere, even on another
                // program, reaches it and closes it. The server lets go when it is unmapped.
                XGrabPointer(display_, surface->id, True,
                             ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                             GrabModeAsync, None, None, CurrentTime);
            }
            if (surface->wantsFocus) {
                surface->wantsFocus = false;
                XSetInputFocus(display_, surface->id, RevertToParent, CurrentTime);
            }
            break;
        case UnmapNotify:
            surface->mapped = false;
            break;
        case ReparentNotify:
            surface->reparented = event.xreparent.parent != DefaultRootWindow(display_);
            break;
        case ConfigureNotify:
            moved(*surface, window, event.xconfigure, actions);
            break;
        case ButtonPress:
        case ButtonRelease: {
            const auto& e = event.xbutton;
            actions.push_back(modifiersOf(e.state));
            input.point = at(e.x, e.y, e.x_root, e.y_root);
            if (e.button == Button4 || e.button == Button5) {
                if (event.type == ButtonPress) {
                    input.kind = InputKind::Wheel;
                    input.delta = e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
                    actions.push_back(input);
                }
                break;
            }
            if (e.button < Button1 || e.button > Button3) {
                break;
            }
            input.kind = event.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp;
            input.button = e.button == Button1 ? 0 : e.button == Button3 ? 1 : 2;
            actions.push_back(InputEvent{InputKind::MouseMove, input.point, 0, 0, 0});
            actions.push_back(input);
            break;
        }
        case MotionNotify:
            input.kind = InputKind::MouseMove;
            input.point =
                at(event.xmotion.x, event.xmotion.y, event.xmotion.x_root, event.xmotion.y_root);
            actions.push_back(input);
            break;
        case KeyPress:
        case KeyRelease: {
            // The modifiers held as the key went, so that one released where we could not see
            // it (another program's window, a window manager's grab) is let go first.
            actions.push_back(modifiersOf(event.xkey.state));
            input.kind = event.type == KeyPress ? InputKind::KeyDown : InputKind::KeyUp;
            input.virtualKey = virtualKeyFromKeysym(XLookupKeysym(&event.xkey, 0));
            if (input.virtualKey != 0) {
                actions.push_back(input);
            }
            break;
        }
        case FocusIn:
            // Only a real change of the keyboard focus, not the pointer passing over a window
            // while the focus is on the root.
            if ((event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) &&
                event.xfocus.detail != NotifyPointer) {
                actions.push_back(FocusAction{window});
                // A key released while another program had the keyboard (a window manager's
                // Alt+F4, Alt+Tab) never reached us.
                actions.push_back(modifiersNow());
            }
            break;
        case FocusOut:
            // Checked once the batch is read: the focus may only be passing between windows
            // of this program.
            if ((event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) &&
                event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer) {
                focusLeft_ = window;
            }
            break;
        case ClientMessage:
            if (event.xclient.message_type == atoms_.protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == atoms_.deleteWindow) {
                actions.push_back(CloseAction{window});
            }
            break;
        default:
            break;
        }
    }

    // Caller holds mutex_. The platform's window follows a move made from outside (a window
    // manager, xdotool); our own moves coming back are recognised and dropped, so that neither
    // side echoes the other.
    void moved(XSurface& surface, HWND window, const XConfigureEvent& e,
               std::vector<Action>& actions) {
        if (surface.reparented && !e.send_event) {
            return; // a place inside the frame
        }
        const POINT at{e.x, e.y};
        auto& requested = surface.requested;
        for (auto it = requested.begin(); it != requested.end(); ++it) {
            if (it->x == at.x && it->y == at.y) {
                requested.erase(requested.begin(), it + 1);
                return;
            }
        }
        // Not ours: what we still wait for was overtaken, and what the server says now holds.
        requested.clear();
        RECT& rect = surface.state.rect;
        const POINT to{logical(at.x), logical(at.y)};
        if (rect.left == to.x && rect.top == to.y) {
            return;
        }
        // Taken as placed already, so that the platform's move does not come back as ours.
        OffsetRect(&rect, to.x - rect.left, to.y - rect.top);
        actions.push_back(MoveAction{window, to});
    }

    // Without mutex_: these reach the window manager.
    void perform(const Action& action) {
        if (const auto* input = std::get_if<InputEvent>(&action)) {
            deliverInput(*input);
        } else if (const auto* expose = std::get_if<ExposeAction>(&action)) {
            present(expose->window, expose->area);
        } else if (const auto* next = std::get_if<PresentAction>(&action)) {
            present(next->window, next->area);
        } else if (const auto* close = std::get_if<CloseAction>(&action)) {
            deliverCloseRequest(close->window);
        } else if (const auto* focus = std::get_if<FocusAction>(&action)) {
            VISTREL_DEBUG("x11", "the keyboard came to window %p",
                          static_cast<void*>(focus->window));
            if (GetForegroundWindow() != focus->window && IsWindow(focus->window)) {
                SetForegroundWindow(focus->window);
            }
        } else if (const auto* modifiers = std::get_if<ModifiersAction>(&action)) {
            const std::pair<UINT, bool> keys[] = {{VK_SHIFT, modifiers->shift},
                                                  {VK_CONTROL, modifiers->control},
                                                  {VK_MENU, modifiers->alt}};
            for (const auto& [key, down] : keys) {
                if (!down && (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0) {
                    deliverInput(InputEvent{InputKind::KeyUp, {}, 0, 0, key});
                }
            }
        } else if (const auto* lost = std::get_if<FocusLostAction>(&action)) {
            VISTREL_DEBUG("x11", "the keyboard left window %p for another program",
                          static_cast<void*>(lost->window));
            deliverDeactivation(lost->window);
        } else if (const auto* move = std::get_if<MoveAction>(&action)) {
            SetWindowPos(move->window, nullptr, move->to.x, move->to.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            VISTREL_DEBUG("x11", "the server moved window %p to %ld,%ld",
                          static_cast<void*>(move->window), static_cast<long>(move->to.x),
                          static_cast<long>(move->to.y));
        }
    }

    // The program's logical pixels and the server's device pixels.
    RECT device(const RECT& r) const {
        return RECT{r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_};
    }
    int logical(int devicePixels) const {
        // Towards minus infinity, so that a point left of the screen stays left of it.
        const int quotient = devicePixels / scale_;
        return quotient * scale_ > devicePixels ? quotient - 1 : quotient;
    }

    static int width(const RECT& r) { return std::max(1, static_cast<int>(r.right - r.left)); }
    static int height(const RECT& r) { return std::max(1, static_cast<int>(r.bottom - r.top)); }

    // Shared with the images' memory, which may outlive the backend at exit.
    const int scale_;
    std::shared_ptr<X11Link> link_;
    std::mutex& mutex_;
    Display* display_;
    Visual* visual_;
    int depth_;
    X11Atoms atoms_;
    X11Present present_;
    GC gc_ = nullptr;
    int wake_;
    std::map<HWND, XSurface> surfaces_;
    HWND focusLeft_ = nullptr; // the last of our windows the keyboard left in this batch
    std::atomic<bool> stopping_{false};
    std::atomic<bool> lost_{false};
    std::thread thread_;

  public:
    // Called inside Xlib when the connection breaks. Returning lets Xlib carry on with every
    // further request on the display made harmless, while the session closes the windows.
    static void onConnectionLost(Display*, void* self) {
        auto& backend = *static_cast<X11Backend*>(self);
        backend.link_->lost = true;
        if (backend.lost_.exchange(true)) {
            return;
        }
        backend.wake();
        if (!session::WakePipe::post(session::kDisplayLost)) {
            std::fprintf(stderr, "vistrel: the X display went away\n");
            std::exit(1);
        }
    }
};

} // namespace

std::unique_ptr<Backend> makeX11Backend(const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        std::fprintf(stderr, "vistrel: cannot open X display %s; running headless\n", displayName);
        return nullptr;
    }
    // Window images are 0x00RRGGBB words: the server must take them as they are.
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) != 24 || visual->c_class != TrueColor ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 ||
        visual->blue_mask != 0x0000FF || ImageByteOrder(display) != LSBFirst) {
        std::fprintf(stderr, "vistrel: X display %s has no 24-bit true colour; running headless\n",
                     displayName);
        XCloseDisplay(display);
        return nullptr;
    }
    XSetErrorHandler(ignoreError);
    XSetIOErrorHandler(quietIOError);
    const int scale = chooseScale(std::getenv("VISTREL_SCALE"), std::getenv("GDK_SCALE"),
                                  XResourceManagerString(display));
    auto backend = std::make_unique<X11Backend>(display, visual, 24, scale);
    XSetIOErrorExitHandler(display, &X11Backend::onConnectionLost, backend.get());
    return backend;
}

} // namespace platform::display
