// first_frame_watch: starts a program and tells how long it takes until its window, found by
// title on the X server, shows a picture at one of three points; then, two seconds later, how much
// memory the program holds. Used by bench/lumiset_startup.sh.
//   first_frame_watch <title> <x1> <y1> <x2> <y2> <x3> <y3> <program> [arguments...]
// A point shows a picture when it is neither pure blue (the preview's background) nor a grey
// (unpainted or black). Prints "window <ms> frame <ms> rss <KiB> hwm <KiB> pid <pid>"; the
// program is left running for the caller to end. The title "-" takes the first top-level window
// that was not there before the exec (a program whose title is not known); a first x of -1 waits
// for the window only (frame -1), for a program whose picture may hold no colour.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Window findByTitle(Display* display, Window parent, const char* title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && XFetchName(display, children[i], &name) &&
            name != nullptr) {
            if (std::strcmp(name, title) == 0) {
                found = children[i];
            }
        }
        if (name != nullptr) {
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::vector<Window> topLevels(Display* display) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> all;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count)) {
        all.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return all;
}

Window findNew(Display* display, const std::vector<Window>& before) {
    for (Window candidate : topLevels(display)) {
        XWindowAttributes attributes{};
        if (std::find(before.begin(), before.end(), candidate) == before.end() &&
            XGetWindowAttributes(display, candidate, &attributes) &&
            attributes.map_state == IsViewable) {
            return candidate;
        }
    }
    return 0;
}

bool isPicture(unsigned long pixel) {
    const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    if (r == 0 && g == 0 && b == 255) {
        return false;
    }
    return std::max({r, g, b}) - std::min({r, g, b}) >= 20;
}

long statusKiB(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::atol(line.c_str() + std::strlen(field) + 1);
        }
    }
    return -1;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // a window may go away between the query and the look
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 9) {
        std::fprintf(stderr, "usage: first_frame_watch <title> <x1> <y1> <x2> <y2> <x3> <y3> "
                             "<program> [arguments...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame_watch: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    int points[6];
    for (int i = 0; i < 6; ++i) {
        points[i] = std::atoi(argv[2 + i]);
    }

    const bool anyNew = std::strcmp(argv[1], "-") == 0;
    const bool windowOnly = points[0] < 0;
    const std::vector<Window> before = topLevels(display);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's output must not hold the caller's pipe open after this watch ends.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[8], argv + 8);
        _exit(127);
    }
    const auto ms = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    Window window = 0;
    long windowMs = -1;
    for (;;) {
        if (ms() > 20000) {
            std::fprintf(stderr, "first_frame_watch: no picture within 20 s\n");
            return 1;
        }
        if (window == 0) {
            window = anyNew ? findNew(display, before)
                            : findByTitle(display, DefaultRootWindow(display), argv[1]);
            if (window != 0) {
                windowMs = ms();
            }
        }
        if (window != 0 && windowOnly) {
            break;
        }
        // Any one point will do: until the first frame none shows a colour, and where the
        // scene itself is grey (its ramp, its black and white target) one point alone would
        // wait for the scene rather than for the picture.
        bool picture = false;
        for (int i = 0; window != 0 && !picture && i < 3; ++i) {
            XImage* image = XGetImage(display, window, points[2 * i], points[2 * i + 1], 1, 1,
                                      AllPlanes, ZPixmap);
            picture = image != nullptr && isPicture(XGetPixel(image, 0, 0));
            if (image != nullptr) {
                XDestroyImage(image);
            }
        }
        if (picture) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const long frameMs = windowOnly ? -1 : ms();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("window %ld frame %ld rss %ld hwm %ld pid %d\n", windowMs, frameMs,
                statusKiB(pid, "VmRSS:"), statusKiB(pid, "VmHWM:"), static_cast<int>(pid));
    XCloseDisplay(display);
    return 0;
}
