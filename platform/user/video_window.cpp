// The window layer's video presenter: each renderer with an owner gets a real child window of
// that owner (the style the renderer was given, WS_CHILD for the preview), placed, shown and
// hidden as the renderer's window state says. Each picture is drawn straight into the child's
// part of the top-level image from the streaming thread, which touches no message queue:
// creating, moving and showing happen on the thread that changed the state.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "gdi/canvas.h"
#include "gdi/drawing.h"
#include "gdi/pixel_copy.h"
#include "kernel/instance.h"
#include "platform/debug.h"
#include "platform/media/video_presenter.h"
#include "win/kernel.h"
#include "win/user.h"

namespace platform::user {
namespace {

constexpr const char* kVideoClass = "VistrelVideoWindow";

// The renderer's own picture, held, not copied: it never changes while held.
struct Picture {
    media::VideoPixels pixels;
    LONG width = 0;
    LONG height = 0;

    const std::uint32_t* data() const { return pixels ? pixels->data() : nullptr; }
};

// Over the whole of the window's client area; black where there is no picture yet. A window no
// larger than the picture, on an image whose pixels are the logical ones, takes the picture's
// top-left pixel for pixel (a window a pixel narrower than the frame drops its last column);
// otherwise the picture is scaled by the nearest pixel, as a renderer's plain stretch does.
void drawPicture(HDC dc, const std::uint32_t* pixels, LONG width, LONG height) {
    const bool picture = pixels != nullptr && width > 0 && height > 0;
    if (picture && gdi::copyPicture(dc, pixels, width, height)) {
        return;
    }
    gdi::Canvas canvas(dc);
    if (!canvas) {
        return;
    }
    cairo_t* cr = canvas.cr();
    const RECT& area = canvas.context()->bounds;
    if (!picture) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        return;
    }
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels)), CAIRO_FORMAT_RGB24,
        width, height, width * 4);
    cairo_save(cr);
    if (area.right != width || area.bottom != height) {
        cairo_scale(cr, static_cast<double>(area.right) / width,
                    static_cast<double>(area.bottom) / height);
    }
    cairo_set_source_surface(cr, source, 0, 0);
    // Pixel for pixel on an ordinary display; smoothed where the display's scale enlarges it.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             gdi::deviceScale(cr) > 1.0 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

class VideoWindows final : public media::VideoPresenter {
  public:
    void windowChanged(IVideoWindow* renderer, const media::VideoWindowState& state) override {
        HWND child = nullptr;
        {
            std::lock_guard lock(mutex_);
            child = entries_[renderer].child;
        }
        const bool ownerLives = state.owner != nullptr && IsWindow(state.owner) != FALSE;
        if (child != nullptr &&
            (!IsWindow(child) || !ownerLives || GetParent(child) != state.owner)) {
            closeChild(child);
            child = nullptr;
        }
        if (child == nullptr && ownerLives) {
            child = CreateWindowExA(WS_EX_NOPARENTNOTIFY, kVideoClass, "",
                                    static_cast<DWORD>(state.style) & ~WS_VISIBLE, state.left,
                                    state.top, state.width, state.height, state.owner, nullptr,
                                    nullptr, nullptr);
        }
        {
            std::lock_guard lock(mutex_);
            auto it = entries_.find(renderer);
            if (it == entries_.end()) {
                // The renderer went while the window was being made.
                if (child != nullptr) {
                    closeChild(child);
                }
                return;
            }
            it->second.child = child;
        }
        if (child != nullptr) {
            SetWindowPos(child, nullptr, state.left, state.top, state.width, state.height,
                         SWP_NOZORDER | SWP_NOACTIVATE |
                             (state.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        }
    }

    void frameDrawn(IVideoWindow* renderer, const media::VideoPixels& picture, LONG width,
                    LONG height, const media::VideoWindowState&) override {
        HWND child = nullptr;
        {
            std::lock_guard lock(mutex_);
            auto it = entries_.find(renderer);
            if (it == entries_.end()) {
                return;
            }
            Entry& entry = it->second;
            // Kept for the window's own repaints; the one held before goes back to the renderer.
            entry.picture = Picture{picture, width, height};
            child = entry.child;
            if (child != nullptr && !entry.drawn) {
                entry.drawn = true;
                VISTREL_MARK("first picture drawn");
            }
        }
        if (child == nullptr) {
            return;
        }
        HDC dc = gdi::deviceContexts().take(child);
        drawPicture(dc, picture->data(), width, height);
        gdi::deviceContexts().give(child, dc);
    }

    void rendererGone(IVideoWindow* renderer) override {
        HWND child = nullptr;
        {
            std::lock_guard lock(mutex_);
            auto it = entries_.find(renderer);
            if (it == entries_.end()) {
                return;
            }
            child = it->second.child;
            entries_.erase(it);
        }
        if (child != nullptr) {
            closeChild(child);
        }
    }

    // A copy of the picture last shown in the window; empty when there is none. Copied, not
    // held: only the streaming thread lets go of the renderer's pictures, so the renderer's
    // test that nobody holds its spare needs no ordering with other threads.
    Picture pictureOf(HWND child) {
        std::lock_guard lock(mutex_);
        for (const auto& [renderer, entry] : entries_) {
            if (entry.child == child && entry.picture.pixels) {
                return Picture{
                    std::make_shared<const std::vector<std::uint32_t>>(*entry.picture.pixels),
                    entry.picture.width, entry.picture.height};
            }
        }
        return Picture{};
    }

    void forget(HWND child) {
        std::lock_guard lock(mutex_);
        for (auto& [renderer, entry] : entries_) {
            if (entry.child == child) {
                entry.child = nullptr;
            }
        }
    }

  private:
    struct Entry {
        HWND child = nullptr;
        Picture picture;
        bool drawn = false;
    };

    // Only the window's own thread may destroy it; from any other the request is posted.
    static void closeChild(HWND child) {
        if (GetWindowThreadProcessId(child, nullptr) == GetCurrentThreadId()) {
            DestroyWindow(child);
        } else {
            PostMessageA(child, WM_CLOSE, 0, 0);
        }
    }

    std::mutex mutex_;
    std::map<IVideoWindow*, Entry> entries_;
};

struct Presenter {
    std::shared_ptr<VideoWindows> windows = std::make_shared<VideoWindows>();
};

VideoWindows& videoWindows() {
    return *service<Presenter>().windows;
}

LRESULT CALLBACK videoProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the picture covers it all
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        const Picture picture = videoWindows().pictureOf(window);
        drawPicture(dc, picture.data(), picture.width, picture.height);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCDESTROY:
        videoWindows().forget(window);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registered and installed when libplatform.so loads, before any graph can run.
struct Installer {
    Installer() {
        WNDCLASSA windowClass{};
        windowClass.style = CS_GLOBALCLASS;
        windowClass.lpfnWndProc = &videoProcedure;
        windowClass.lpszClassName = kVideoClass;
        RegisterClassA(&windowClass);
        media::setVideoPresenter(service<Presenter>().windows);
    }
};

const Installer installed;

} // namespace
} // namespace platform::user
