#include "user/window_station.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/instance.h"
#include "platform/root.h"
#include "user/window.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// Window handles: multiples of 4 below 0x10000000, away from kernel handles (small), module
// bases (0x10000000 up) and device contexts (0x40000000 up).
constexpr std::uintptr_t kFirstHandle = 0x10000;
constexpr std::uintptr_t kHandleStep = 4;
constexpr std::uintptr_t kLastHandle = 0x0FFFFFFC;
constexpr std::uintptr_t kLeaseSize = 256 * kHandleStep;

std::string recordName(HWND window) {
    char name[16];
    std::snprintf(name, sizeof name, "w%08lx",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)));
    return name;
}

std::int64_t monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::filesystem::path presenceName(const std::filesystem::path& folder, DWORD processId) {
    return folder / std::string("p").append(std::to_string(processId));
}

std::uintptr_t wrapHandle(std::uintptr_t value) {
    return value < kFirstHandle || value > kLastHandle ? kFirstHandle : value;
}

} // namespace

WindowStation::~WindowStation() {
    // A process ending normally takes its records and its presence along; one that is killed
    // leaves them stale, for the next process of the root to sweep.
    std::lock_guard lock(mutex_);
    if (!folder_.empty()) {
        for (HWND window : published_) {
            std::error_code ignored;
            std::filesystem::remove(folder_ / recordName(window), ignored);
        }
        leave();
    }
}

void WindowStation::leave() {
    if (presence_) {
        // Unlinked while still locked, so no other process ever takes it for a stale file.
        ::unlink(presenceName(folder_, static_cast<DWORD>(::getpid())).c_str());
        presence_.reset();
    }
}

void WindowStation::enter() {
    // The file counts only while it is the one at its name: a sweeper may have unlinked it
    // between our open and our lock, and then we make it anew.
    const auto path = presenceName(folder_, static_cast<DWORD>(::getpid()));
    for (int attempt = 0; attempt < 8; ++attempt) {
        UniqueFd presence(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!presence || ::flock(presence.get(), LOCK_EX) != 0) {
            return;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(presence.get(), &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            presence_ = std::move(presence);
            return;
        }
    }
}

void WindowStation::sweep() {
    // A presence file that nobody holds locked belongs to a process that has ended, whatever
    // process has its number now; it is taken locked and unlinked, so a process that is just
    // entering sees it gone and makes its own. Records of processes without a presence go with
    // them.
    std::error_code error;
    std::vector<std::filesystem::path> records;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const auto name = entry.path().filename().string();
        if (name.size() == 9 && name[0] == 'w') {
            records.push_back(entry.path());
            continue;
        }
        if (name.size() < 2 || name[0] != 'p' ||
            name.find_first_not_of("0123456789", 1) != std::string::npos) {
            continue;
        }
        UniqueFd presence(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC));
        if (presence && ::flock(presence.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(entry.path().c_str());
        }
    }
    for (const auto& file : records) {
        if (auto record = read(file); record && !alive(record->processId)) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    }
}

const std::filesystem::path& WindowStation::folder() {
    auto root = rootDirectory();
    if (root != root_ || folder_.empty()) {
        if (!folder_.empty()) {
            leave();
        }
        root_ = root;
        folder_ = root / "station";
        createPrivateFolders(folder_);
        enter();
        sweep();
        leaseNext_ = leaseEnd_ = 0;
        published_.clear();
    }
    return folder_;
}

bool WindowStation::alive(DWORD processId) {
    if (processId == static_cast<DWORD>(::getpid())) {
        return true;
    }
    UniqueFd presence(::open(presenceName(folder_, processId).c_str(), O_RDONLY | O_CLOEXEC));
    if (!presence) {
        return false;
    }
    // The owner holds it exclusively while it lives.
    if (::flock(presence.get(), LOCK_SH | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK;
    }
    return false;
}

HWND WindowStation::allocateHandle(const std::function<bool(HWND)>& inUse) {
    std::lock_guard lock(mutex_);
    const auto& dir = folder();
    for (;;) {
        if (leaseNext_ == 0 || leaseNext_ >= leaseEnd_) {
            std::uintptr_t start = 0;
            UniqueFd guard(
                ::open((dir / "handles.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
            if (guard) {
                ::flock(guard.get(), LOCK_EX);
                std::ifstream in(dir / "handles");
                unsigned long long stored = 0;
                in >> std::hex >> stored;
                start = wrapHandle(std::max<std::uintptr_t>(stored, lastHandle_ + kHandleStep));
                const std::uintptr_t end = start + kLeaseSize;
                const auto temp = dir / ("handles." + std::to_string(::getpid()));
                {
                    std::ofstream out(temp, std::ios::trunc);
                    out << std::hex << end << '\n';
                }
                ::chmod(temp.c_str(), 0600); // the umask may have left more
                std::filesystem::rename(temp, dir / "handles");
            } else {
                // Without a writable root the handles are at least unique in this process.
                start = wrapHandle(lastHandle_ + kHandleStep);
            }
            leaseNext_ = start;
            leaseEnd_ = std::min(start + kLeaseSize, kLastHandle + kHandleStep);
        }
        const std::uintptr_t value = leaseNext_;
        leaseNext_ += kHandleStep;
        lastHandle_ = value;
        const auto handle = reinterpret_cast<HWND>(value);
        // Only after a wrap can a value still be in use; skip it then.
        if (!inUse(handle) && !std::filesystem::exists(dir / recordName(handle))) {
            return handle;
        }
    }
}

std::int64_t WindowStation::topStamp() {
    std::lock_guard lock(mutex_);
    lastStamp_ = std::max(lastStamp_ + 1, monotonicNanoseconds());
    return lastStamp_;
}

std::int64_t WindowStation::bottomStamp() {
    return -topStamp();
}

void WindowStation::publish(const Window& window) {
    std::ostringstream text;
    text << "window " << std::hex << reinterpret_cast<std::uintptr_t>(window.handle()) << std::dec
         << "\nprocess " << ::getpid() << "\nthread " << window.threadId() << "\nstamp "
         << window.stamp << "\nvisible " << ((window.style & WS_VISIBLE) != 0) << "\niconic "
         << ((window.style & WS_MINIMIZE) != 0) << "\nrect " << window.rect.left << ' '
         << window.rect.top << ' ' << window.rect.right << ' ' << window.rect.bottom << "\nclass "
         << window.windowClass().name << "\ntitle " << window.title;
    std::lock_guard lock(mutex_);
    const auto& dir = folder();
    const auto name = recordName(window.handle());
    const auto temp = dir / ("." + name);
    {
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        out << text.str();
        if (!out) {
            return;
        }
    }
    ::chmod(temp.c_str(), 0600); // the umask may have left more
    std::error_code error;
    std::filesystem::rename(temp, dir / name, error);
    if (!error &&
        std::find(published_.begin(), published_.end(), window.handle()) == published_.end()) {
        published_.push_back(window.handle());
    }
}

void WindowStation::withdraw(HWND window) {
    std::lock_guard lock(mutex_);
    auto it = std::find(published_.begin(), published_.end(), window);
    if (it == published_.end()) {
        return;
    }
    published_.erase(it);
    std::error_code ignored;
    std::filesystem::remove(folder() / recordName(window), ignored);
}

std::optional<StationRecord> WindowStation::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    StationRecord record;
    std::string key;
    unsigned long long handle = 0;
    int visible = 0;
    int iconic = 0;
    in >> key >> std::hex >> handle >> std::dec;
    if (key != "window") {
        return std::nullopt;
    }
    in >> key >> record.processId >> key >> record.threadId >> key >> record.stamp >> key >>
        visible >> key >> iconic >> key >> record.rect.left >> record.rect.top >>
        record.rect.right >> record.rect.bottom >> key;
    in.get();
    std::getline(in, record.className);
    in >> key;
    if (!in || key != "title") {
        return std::nullopt;
    }
    in.get();
    // The title is the rest of the file, whatever bytes it holds.
    record.title.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    record.window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    record.visible = visible != 0;
    record.iconic = iconic != 0;
    return record;
}

std::optional<StationRecord> WindowStation::lookup(HWND window) {
    std::lock_guard lock(mutex_);
    const auto file = folder() / recordName(window);
    auto record = read(file);
    if (!record) {
        return std::nullopt;
    }
    if (!alive(record->processId)) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return std::nullopt;
    }
    return record;
}

std::vector<StationRecord> WindowStation::foreign() {
    std::lock_guard lock(mutex_);
    std::vector<StationRecord> records;
    std::error_code error;
    const DWORD self = static_cast<DWORD>(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator(folder(), error)) {
        const auto name = entry.path().filename().string();
        if (name.size() != 9 || name[0] != 'w') {
            continue;
        }
        auto record = read(entry.path());
        if (!record || record->processId == self) {
            continue;
        }
        if (!alive(record->processId)) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
            continue;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

WindowStation& station() {
    return service<WindowStation>();
}

} // namespace platform::user
