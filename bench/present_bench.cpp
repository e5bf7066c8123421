// A frame to the pixels on an X server: the video renderer takes an RGB24 frame (the Windows NT
// recipe's format), converts and mirrors it into its window and the display sends it to an Xvfb
// that this bench starts for itself. Measured against the yardstick (libyuv's YUY2-to-ARGB
// conversion of one 320 x 240 frame), in alternating bursts of the same run, best burst each:
//   - present: the CPU time of this process per frame, frames at 30 a second (every thread: the
//     display's event thread answers the server's completions); idle_pace: the same pace without
//     frames, which the present figure includes;
//   - server: the X server's CPU time per frame over the same bursts;
//   - latency: wall time from handing a frame to the renderer until a second connection reads its
//     colour off the screen.
// Run with VISTREL_X11_SHM=0 for the path without MIT-SHM.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <libyuv/convert_argb.h>

#include "bench_camera.h"
#include "interleaved.h"
#include "platform/com_object.h"
#include "platform/media/media_type.h"
#include "win/ole.h"
#include "win/user.h"

namespace {

using bench::ComPtr;
using Clock = std::chrono::steady_clock;

// The bench's own server, gone with the bench.
class Xvfb {
  public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 3);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        const auto got = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (got > 0) {
            char name[24];
            std::snprintf(name, sizeof name, ":%.*s", static_cast<int>(got - 1), number);
            display_ = name;
        }
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

Xvfb* server = nullptr;

double processCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Time on the CPU of every thread of a process, from the scheduler's own count (nanoseconds).
double processOnCpuMicroseconds(pid_t pid) {
    double total = 0;
    std::string tasks = "/proc/";
    tasks.append(std::to_string(pid)).append("/task");
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return 0;
    }
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::string path = tasks;
        path.append("/").append(entry->d_name).append("/schedstat");
        std::ifstream stat(path);
        double ns = 0;
        stat >> ns;
        total += ns / 1e3;
    }
    closedir(dir);
    return total;
}

class Sample final : public platform::ComObject<IMediaSample> {
  public:
    explicit Sample(std::size_t size) : buffer_(size) {}
    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override {
        *buffer = buffer_.data();
        return S_OK;
    }
    LONG STDMETHODCALLTYPE GetSize() override { return static_cast<LONG>(buffer_.size()); }
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME*, REFERENCE_TIME*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return S_OK; }
    LONG STDMETHODCALLTYPE GetActualDataLength() override {
        return static_cast<LONG>(buffer_.size());
    }
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG) override { return S_OK; }
    // Every pixel one colour (RGB24 bytes are blue, green, red).
    void fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        for (std::size_t i = 0; i + 2 < buffer_.size(); i += 3) {
            buffer_[i] = blue;
            buffer_[i + 1] = green;
            buffer_[i + 2] = red;
        }
    }

  private:
    std::vector<BYTE> buffer_;
};

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
    }
}

ComPtr<IPin> pinNamed(IBaseFilter* filter, const char16_t* name) {
    ComPtr<IPin> pin;
    filter->FindPin(name, pin.put());
    return pin;
}

struct Yardstick {
    std::vector<std::uint8_t> yuy2 = std::vector<std::uint8_t>(320 * 240 * 2, 0x80);
    std::vector<std::uint8_t> argb = std::vector<std::uint8_t>(320 * 240 * 4);
    void operator()() {
        libyuv::YUY2ToARGB(yuy2.data(), 640, argb.data(), 1280, 320, 240);
        benchmark::DoNotOptimize(argb.data());
    }
};

void BM_FrameToScreen(benchmark::State& state) {
    if (server == nullptr || server->display().empty()) {
        state.SkipWithError("Xvfb did not start; install the xvfb package");
        return;
    }
    static bench::BenchRoot root;
    ComPtr<IBaseFilter> camera;
    {
        ComPtr<ICreateDevEnum> enumerator;
        ComPtr<IEnumMoniker> each;
        CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                         enumerator.putVoid());
        enumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, each.put(), 0);
        IMoniker* moniker = nullptr;
        each->Next(1, &moniker, nullptr);
        moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, camera.putVoid());
        moniker->Release();
    }
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> renderer;
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder, graph.putVoid());
    CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                     renderer.putVoid());
    graph->AddFilter(camera.get(), nullptr);
    graph->AddFilter(renderer.get(), nullptr);
    auto capture = pinNamed(camera.get(), u"Capture");
    auto input = pinNamed(renderer.get(), u"Input");
    auto type = platform::media::videoMediaType(MEDIASUBTYPE_RGB24, 320, 240, 24, 0, 333333);
    if (graph->ConnectDirect(capture.get(), input.get(), &type.get()) != S_OK) {
        state.SkipWithError("cannot connect the camera to the renderer");
        return;
    }
    // The owner: a plain top-level window, shown, with the video at its top left, as in the
    // program (a window a column narrower than the frame).
    HWND owner = CreateWindowExA(0, "STATIC", "present bench", WS_OVERLAPPED | WS_VISIBLE, 10, 10,
                                 400, 300, nullptr, nullptr, nullptr, nullptr);
    auto window = renderer.as<IVideoWindow>();
    window->put_Owner(reinterpret_cast<OAHWND>(owner));
    window->put_WindowStyle(WS_CHILD);
    window->SetWindowPosition(0, 0, 319, 240);
    window->put_Visible(OATRUE);
    pump();
    HWND video = GetWindow(owner, GW_CHILD);
    POINT probe{100, 100};
    ClientToScreen(video, &probe);

    ComPtr<IMemInputPin> receiver = input.as<IMemInputPin>();
    ComPtr<Sample> sample = platform::makeComObject<Sample>(320 * 240 * 3);
    sample->fill(200, 40, 40);
    Display* look = XOpenDisplay(server->display().c_str());
    Yardstick yardstick;

    constexpr int kBursts = 5;
    constexpr int kFrames = 45; // a second and a half at 30 frames a second
    double bestClient = std::numeric_limits<double>::max();
    double bestServer = std::numeric_limits<double>::max();
    double bestLatency = std::numeric_limits<double>::max();
    double bestYardstick = std::numeric_limits<double>::max();
    double bestIdle = std::numeric_limits<double>::max();
    for (auto _ : state) {
        for (int burst = 0; burst < kBursts; ++burst) {
            const double client = processCpuMicroseconds();
            const double onServer = processOnCpuMicroseconds(server->pid());
            auto due = Clock::now();
            for (int f = 0; f < kFrames; ++f) {
                receiver->Receive(sample.get());
                pump();
                due += std::chrono::microseconds(33333);
                std::this_thread::sleep_until(due);
            }
            bestClient = std::min(bestClient, (processCpuMicroseconds() - client) / kFrames);
            bestServer = std::min(bestServer,
                                  (processOnCpuMicroseconds(server->pid()) - onServer) / kFrames);

            // One frame of another colour, until a second client sees it on the screen.
            const bool red = burst % 2 == 0;
            sample->fill(red ? 40 : 200, 40, red ? 200 : 40);
            const auto start = Clock::now();
            receiver->Receive(sample.get());
            for (int polls = 0; polls < 100000; ++polls) {
                XImage* image = XGetImage(look, DefaultRootWindow(look), probe.x, probe.y, 1, 1,
                                          AllPlanes, ZPixmap);
                const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
                if (image != nullptr) {
                    XDestroyImage(image);
                }
                if (((pixel >> (red ? 0 : 16)) & 0xFF) > 150) {
                    break;
                }
            }
            bestLatency =
                std::min(bestLatency,
                         std::chrono::duration<double, std::micro>(Clock::now() - start).count());

            // The same pace without frames: what waking up 30 times a second costs by itself.
            const double idle = processCpuMicroseconds();
            due = Clock::now();
            for (int f = 0; f < kFrames; ++f) {
                pump();
                due += std::chrono::microseconds(33333);
                std::this_thread::sleep_until(due);
            }
            bestIdle = std::min(bestIdle, (processCpuMicroseconds() - idle) / kFrames);

            const double yard = bench::threadCpuMicroseconds();
            for (int i = 0; i < kFrames; ++i) {
                yardstick();
            }
            bestYardstick =
                std::min(bestYardstick, (bench::threadCpuMicroseconds() - yard) / kFrames);
        }
    }
    state.counters["present_us"] = bestClient;
    state.counters["idle_pace_us"] = bestIdle;
    state.counters["server_us"] = bestServer;
    state.counters["latency_us"] = bestLatency;
    state.counters["yardstick_us"] = bestYardstick;
    state.counters["present_x_yardstick"] = bestClient / bestYardstick;
    state.counters["server_x_yardstick"] = bestServer / bestYardstick;
    state.counters["latency_x_yardstick"] = bestLatency / bestYardstick;
    XCloseDisplay(look);
    window->put_Owner(0);
    graph.reset();
    DestroyWindow(owner);
    pump();
}
BENCHMARK(BM_FrameToScreen)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // Static, so that it outlives the platform's own end at exit, which still talks to it.
    static Xvfb own;
    server = &own;
    if (!own.display().empty()) {
        setenv("DISPLAY", own.display().c_str(), 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
