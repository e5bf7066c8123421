// PNG screenshots, and the SIGUSR1 saver. The signal handler only writes a byte to a pipe; a
// thread of the platform reads it and does the saving. The thread starts the first time a
// top-level window is shown with VISTREL_SCREENSHOT_DIR set, and is stopped and joined when
// the platform instance goes at process exit.
#include "platform/screenshot.h"

#include <atomic>
#include <cairo.h>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "display/window_image.h"
#include "kernel/instance.h"
#include "user/window_table.h"

namespace platform {
namespace {

// The one thing a signal handler may touch: the pipe's write end, -1 when disarmed. It has to
// live outside the instance, as the handler cannot look services up.
std::atomic<int> signalPipe{-1};

void onSignal(int) {
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const char wake = 's';
        [[maybe_unused]] const ssize_t written = write(fd, &wake, 1);
    }
}

std::string sanitised(const std::string& title) {
    std::string name;
    for (char c : title) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        name += plain ? c : '_';
        if (name.size() >= 64) {
            break;
        }
    }
    return name.empty() ? "window" : name;
}

class Saver {
  public:
    ~Saver() { stop(); }

    void arm() {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) {
            return;
        }
        const char* dir = std::getenv("VISTREL_SCREENSHOT_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        directory_ = dir;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;
        }
        readEnd_ = fds[0];
        writeEnd_ = fds[1];
        // The reader blocks; only the handler's end must never block.
        fcntl(readEnd_, F_SETFL, 0);
        signalPipe.store(writeEnd_);
        struct sigaction action {};
        action.sa_handler = &onSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, nullptr);
        thread_ = std::thread([this] { run(); });
    }

    unsigned rounds() {
        std::lock_guard lock(mutex_);
        return rounds_;
    }

    void wait(unsigned seen) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return rounds_ > seen || !thread_.joinable(); });
    }

  private:
    void run() {
        for (;;) {
            char byte = 0;
            const ssize_t got = read(readEnd_, &byte, 1);
            if (got <= 0 || byte == 'q') {
                return;
            }
            saveVisibleWindows(directory_.c_str());
            std::lock_guard lock(mutex_);
            ++rounds_;
            done_.notify_all();
        }
    }

    void stop() {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) {
                return;
            }
            // Signals from now on are ignored rather than fatal.
            signal(SIGUSR1, SIG_IGN);
            signalPipe.store(-1);
            const char quit = 'q';
            [[maybe_unused]] const ssize_t written = write(writeEnd_, &quit, 1);
            thread = std::move(thread_);
        }
        thread.join();
        close(readEnd_);
        close(writeEnd_);
        done_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable done_;
    std::thread thread_;
    std::string directory_;
    int readEnd_ = -1;
    int writeEnd_ = -1;
    unsigned rounds_ = 0;
};

Saver& saver() {
    return service<Saver>();
}

} // namespace

WindowPixels windowPixels(HWND window) {
    WindowPixels out;
    if (auto image = display::copyWindowImage(window)) {
        out.width = image->width;
        out.height = image->height;
        out.pixels = std::move(image->pixels);
    }
    return out;
}

bool saveWindowPng(HWND window, const char* path) {
    return savePixelsPng(windowPixels(window), path);
}

bool savePixelsPng(const WindowPixels& picture, const char* path) {
    if (path == nullptr || picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        return false;
    }
    std::vector<std::uint32_t> pixels = picture.pixels;
    for (std::uint32_t& pixel : pixels) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 255) {
            continue;
        }
        auto scaled = [&](int shift) { return ((pixel >> shift & 0xFF) * alpha / 255) << shift; };
        pixel = alpha << 24 | scaled(16) | scaled(8) | scaled(0);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, picture.width,
        picture.height, picture.width * 4);
    const std::string temporary = std::string(path) + ".part-" + std::to_string(getpid());
    const bool written =
        cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int saveVisibleWindows(const char* directory) {
    if (directory == nullptr) {
        return 0;
    }
    struct Shown {
        HWND handle;
        std::string title;
    };
    std::vector<Shown> shown;
    {
        auto guard = user::windows().lock();
        for (HWND handle : user::windows().topLevels()) {
            const user::Window* window = user::windows().get(handle);
            if (window != nullptr && (window->style & WS_VISIBLE) != 0) {
                shown.push_back(Shown{handle, window->title});
            }
        }
    }
    int saved = 0;
    for (const Shown& window : shown) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%lx",
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window.handle)));
        const std::string path =
            std::string(directory) + "/" + sanitised(window.title) + "-" + hex + ".png";
        saved += saveWindowPng(window.handle, path.c_str()) ? 1 : 0;
    }
    return saved;
}

unsigned screenshotRounds() {
    return saver().rounds();
}

void waitScreenshotRound(unsigned seen) {
    saver().wait(seen);
}

void armScreenshots() {
    saver().arm();
}

} // namespace platform
