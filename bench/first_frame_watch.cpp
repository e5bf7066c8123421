// first_frame_watch: starts a program and tells how long it takes until its window, found by
// title on the X server, shows a picture at one of three points; then, two seconds later, how much
// memory the program holds. Used by bench/lumiset_startup.sh.
//   first_frame_watch <title> <x1> <y1> <x2> <y2> <x3> <y3> <program> [arguments...]
// A point shows a picture when it is neither pure blue (the preview's background) nor a grey
// (unpainted or black). Prints "window <ms> frame <ms> rss <KiB> hwm <KiB> pid <pid>"; the
// program is left running for the caller to end. With FIRST_FRAME_TIMELINE naming a file, the
// program's standard error goes there and, once it has shown its picture, the file is rewritten
// as one timeline from the exec: the program's "timeline" debug marks (on when VISTREL_DEBUG
// holds "timeline") among the watch's own moments, then the first frame split into the camera's
// power-up and the program's part, and that part into start-up, the library's pauses after the
// power-up, and graph to picture. The title "-" takes the first top-level window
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
#include <map>
#include <string>
#include <thread>
#include <time.h>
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

// The clock of the program's timeline marks.
double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Rewrites the program's standard error in `path` as the timeline from `exec`, with the watch's
// own moments; the first frame at `frame` less the camera's power-up is the program's part.
void writeTimeline(const char* path, double exec, double window, double frame) {
    std::multimap<double, std::string> lines{{window, "window seen by the watch"}};
    if (frame >= 0) {
        lines.emplace(frame, "picture seen by the watch");
    }
    double powerUp = -1;
    double powerUpAt = -1;
    double graphAt = -1;
    std::ifstream in(path);
    const std::string prefix = "vistrel:timeline: ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        char* end = nullptr;
        const double at = std::strtod(line.c_str() + prefix.size(), &end);
        std::string what = end != nullptr && *end == ' ' ? std::string(end + 1) : "";
        if (std::sscanf(what.c_str(), "camera powering up for %lf ms", &powerUp) == 1) {
            powerUpAt = at;
        }
        if (what == "graph building" && graphAt < 0) {
            graphAt = at;
        }
        lines.emplace(at, std::move(what));
    }
    in.close();
    std::string out;
    char text[200];
    for (const auto& [at, what] : lines) {
        std::snprintf(text, sizeof text, "%8.1f ms  ", at - exec);
        out += text + what + "\n";
    }
    if (frame >= 0 && powerUpAt >= 0) {
        // The camera answers once its power-up is over; what the library then spends before the
        // graph is its fixed pauses and its polling; the rest is the program's own work.
        const double ready = powerUpAt + powerUp;
        std::snprintf(text, sizeof text,
                      "first frame %.1f ms = camera's power-up %.0f ms + the program's part %.1f "
                      "ms\n",
                      frame - exec, powerUp, frame - exec - powerUp);
        out += text;
        if (graphAt >= ready) {
            std::snprintf(text, sizeof text,
                          "  the program's part = start-up to power-on %.1f ms + the library's "
                          "pauses and polling after it %.1f ms + graph to picture %.1f ms\n",
                          powerUpAt - exec, graphAt - ready, frame - graphAt);
            out += text;
        }
    }
    const std::string temporary = std::string(path) + ".new";
    std::ofstream(temporary) << out;
    std::rename(temporary.c_str(), path);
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
    const char* timeline = std::getenv("FIRST_FRAME_TIMELINE");
    const int timelineFd =
        timeline != nullptr ? open(timeline, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    if (timeline != nullptr && timelineFd < 0) {
        std::fprintf(stderr, "first_frame_watch: cannot write %s; name a writable file\n",
                     timeline);
        return 1;
    }
    const double execAt = monotonicMs();
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's output must not hold the caller's pipe open after this watch ends.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(timelineFd >= 0 ? timelineFd : quiet, STDERR_FILENO);
        execv(argv[8], argv + 8);
        _exit(127);
    }
    if (timelineFd >= 0) {
        close(timelineFd);
    }
    const auto ms = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    Window window = 0;
    long windowMs = -1;
    double windowAt = 0;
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
                windowAt = monotonicMs();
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
    const double frameAt = windowOnly ? -1 : monotonicMs();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (timeline != nullptr) {
        writeTimeline(timeline, execAt, windowAt, frameAt);
    }
    std::printf("window %ld frame %ld rss %ld hwm %ld pid %d\n", windowMs, frameMs,
                statusKiB(pid, "VmRSS:"), statusKiB(pid, "VmHWM:"), static_cast<int>(pid));
    XCloseDisplay(display);
    return 0;
}
