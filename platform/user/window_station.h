// The window station: what every process on the same platform root knows of the others'
// top-level windows, so that FindWindowA and the top-level walk see them all.
//
// Layout under <root>/station/:
//   w<8 hex digits>  one small text record per top-level window (handle, process, thread, Z
//                    stamp, visible, iconic, rectangle, class, title), written whole to a
//                    temporary file and renamed over the old one, removed at destruction;
//   p<pid>           a process's presence: the process holds an exclusive flock on it for its
//                    life, so a record whose process has ended (however it ended) is seen as
//                    stale, ignored and cleared by the next reader. The process unlinks it when
//                    it ends; a process entering the station sweeps the presences nobody holds
//                    (killed processes') with their records. The lock, not the number, tells
//                    whether a process lives, so a reused process number changes nothing;
//   handles          the next free window handle, read and advanced under an flock of
//                    handles.lock. A process leases a block of handles at a time, so handles are
//                    unique across the processes of a root, fit in 32 bits and are not reused
//                    until the counter wraps after some 67 million windows.
// Z order across processes: each top-level window carries a stamp; a window brought to the top
// takes the system-wide monotonic time in nanoseconds, one sent to the bottom its negation, one
// placed after another the other's stamp less one. Higher stamps are nearer the top.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kernel/unique_fd.h"
#include "win/user.h"

namespace platform::user {

class Window;

struct StationRecord {
    HWND window = nullptr;
    DWORD processId = 0;
    DWORD threadId = 0;
    std::int64_t stamp = 0;
    bool visible = false;
    bool iconic = false;
    RECT rect{};
    std::string className;
    std::string title;
};

class WindowStation {
  public:
    ~WindowStation();

    // A handle value that no live window of any process of the root has; inUse tells about
    // this process's own windows.
    HWND allocateHandle(const std::function<bool(HWND)>& inUse);
    std::int64_t topStamp();
    std::int64_t bottomStamp();

    void publish(const Window& window);
    void withdraw(HWND window);
    // A live record of any process (this one's included), or none.
    std::optional<StationRecord> lookup(HWND window);
    // The live records of other processes.
    std::vector<StationRecord> foreign();

  private:
    // Caller holds mutex_. Answers the station folder of the current root, resetting what
    // belonged to an earlier root.
    const std::filesystem::path& folder();
    bool alive(DWORD processId);
    // Caller holds mutex_, folder_ is set. Takes, gives up, and clears out stale presences.
    void enter();
    void leave();
    void sweep();
    std::optional<StationRecord> read(const std::filesystem::path& file);

    std::mutex mutex_;
    std::filesystem::path root_;
    std::filesystem::path folder_;
    UniqueFd presence_;
    std::uintptr_t leaseNext_ = 0;
    std::uintptr_t leaseEnd_ = 0;
    // Never below what this process handed out last, even when the root changes.
    std::uintptr_t lastHandle_ = 0;
    std::int64_t lastStamp_ = 0;
    std::vector<HWND> published_;
};

WindowStation& station();

} // namespace platform::user
