/*
 * Holds the double's process-wide state. It resolves a working directory from
 * VISTREL_V4L2_DOUBLE_DIR or the temp directory and turns the node files under its dev directory
 * into Camera objects. It also hands out eventfd descriptors that stand for open handles. camera()
 * runs reconcile(), which matches each camera to its node file by inode, unplugs gone or replaced
 * files and parses new ones. Files that fail to parse are remembered by inode and mtime, so an
 * unchanged broken file is reported once. sleep() and notify() pair through short-lived eventfds:
 * a sleeper registers one and polls it alongside the caller's descriptors, and notify() writes to
 * every registered one.
 */
#include "registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace v4l2double {

namespace fs = std::filesystem;

namespace {

// A single sleep lasts at most 50 ms, even with no deadline and no notify.
constexpr std::int64_t kLongestSleep = 50'000'000; // ns

// Reads with pread from offset 0 until a read returns 0 or fails. This leaves the descriptor's
// file position untouched. An error partway returns what was read so far.
std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    off_t at = 0;
    for (ssize_t n; (n = ::pread(fd, chunk, sizeof chunk, at)) > 0; at += n) {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

// Longer paths are truncated to fit. The fixed buffers let deviceDirectory() and sysfsDirectory()
// hand out plain C strings.
void copyPath(char (&out)[4096], const fs::path& path) {
    std::snprintf(out, sizeof out, "%s", path.c_str());
}

} // namespace

Registry& Registry::instance() {
    // Never destroyed: a driver thread may still call in while the process exits.
    static Registry* const registry = new Registry;
    return *registry;
}

void Registry::configure() {
    if (configured_) {
        return;
    }
    // An unset or empty variable falls back to the temp directory.
    const char* named = std::getenv("VISTREL_V4L2_DOUBLE_DIR");
    fs::path directory = named != nullptr && *named != '\0'
                             ? fs::path(named)
                             : fs::temp_directory_path() / "vistrel-v4l2-double";
    std::error_code error;
    // Creation failures are not acted on. The error code is reused, so the check below reflects
    // only weakly_canonical's outcome.
    fs::create_directories(directory / "dev", error);
    fs::create_directories(directory / "sys", error);
    directory_ = fs::weakly_canonical(directory, error);
    // If canonicalisation fails, the path as given is used.
    if (error) {
        directory_ = directory;
    }
    copyPath(deviceDirectory_, directory_ / "dev");
    copyPath(sysfsDirectory_, directory_ / "sys");
    configured_ = true;
}

const fs::path& Registry::directory() {
    configure();
    return directory_;
}

void Registry::forget() {
    // Unplugs and deletes each camera's node file while directory_ is still set.
    for (auto& [node, camera] : cameras_) {
        camera->unplug();
        std::error_code ignored;
        fs::remove(directory_ / "dev" / node, ignored);
    }
    cameras_.clear();
    rejected_.clear();
    mappings.clear();
    pacing = PacingMode::RealTime;
    // Clearing configured_ makes the next call read the environment variable again. notify() wakes
    // sleepers so they look at the emptied state.
    configured_ = false;
    notify();
}

void Registry::reconcile() {
    configure();
    const fs::path dev = directory_ / "dev";
    // A camera stays only while its node file exists with the same inode and the camera still
    // reports plugged. A deleted or replaced file unplugs and erases the camera, and each removal
    // wakes sleepers.
    for (auto entry = cameras_.begin(); entry != cameras_.end();) {
        struct stat status {};
        const bool same = ::stat((dev / entry->first).c_str(), &status) == 0 &&
                          status.st_ino == entry->second->inode();
        if (same && entry->second->plugged()) {
            ++entry;
            continue;
        }
        entry->second->unplug();
        entry = cameras_.erase(entry);
        notify();
    }
    std::error_code error;
    // Regular files named "video…" that have no camera are plugged. A file replaced above is
    // erased in the first pass and so is plugged anew in this same call. A directory error ends
    // the scan quietly.
    for (const fs::directory_entry& entry : fs::directory_iterator(dev, error)) {
        const std::string node = entry.path().filename().string();
        if (node.starts_with("video") && entry.is_regular_file(error) && !cameras_.contains(node)) {
            plugFromFile(node);
        }
    }
}

void Registry::plugFromFile(const std::string& node) {
    const fs::path path = directory_ / "dev" / node;
    // On success the descriptor passes to the Camera. Every failure path closes it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    // A rewrite in place keeps the inode but changes the mtime, so the file is retried. An
    // unchanged rejected file is skipped without a new message.
    const std::pair<ino_t, std::int64_t> identity{status.st_ino, status.st_mtim.tv_nsec};
    if (const auto found = rejected_.find(node);
        found != rejected_.end() && found->second == identity) {
        ::close(fd);
        return;
    }
    try {
        Profile profile = parseProfile(readAll(fd));
        cameras_[node] = std::make_shared<Camera>(node, std::move(profile), fd, directory_);
        // A successful parse clears any earlier rejection of this node.
        rejected_.erase(node);
    } catch (const ProfileError& error) {
        std::fprintf(stderr, "v4l2double: %s: %s\n", path.c_str(), error.what());
        // Remembering the identity makes the error print once per version of the file, not on
        // every reconcile.
        rejected_[node] = identity;
        ::close(fd);
    }
}

std::shared_ptr<Camera> Registry::camera(std::string_view node) {
    reconcile();
    const auto found = cameras_.find(std::string(node));
    return found == cameras_.end() ? nullptr : found->second;
}

int Registry::addHandle(std::shared_ptr<Handle> handle) {
    // The eventfd's number is the handle's key. If creation fails, -1 is returned with eventfd's
    // errno and nothing is stored.
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd >= 0) {
        handles_[fd] = std::move(handle);
    }
    return fd;
}

std::shared_ptr<Handle> Registry::handle(int fd) const {
    const auto found = handles_.find(fd);
    return found == handles_.end() ? nullptr : found->second;
}

std::shared_ptr<Handle> Registry::removeHandle(int fd) {
    const auto found = handles_.find(fd);
    if (found == handles_.end()) {
        return nullptr;
    }
    auto handle = std::move(found->second);
    handles_.erase(found);
    return handle;
}

std::vector<std::shared_ptr<Handle>> Registry::handlesOf(const Camera& camera) const {
    std::vector<std::shared_ptr<Handle>> found;
    for (const auto& [fd, handle] : handles_) {
        // Handles are matched by the identity of the Camera object, not by node name.
        if (handle->camera.get() == &camera) {
            found.push_back(handle);
        }
    }
    return found;
}

void Registry::notify() {
    const std::uint64_t one = 1;
    for (int sleeper : sleepers_) {
        // Adding 1 to each sleeper's eventfd counter makes it readable and ends its ppoll.
        [[maybe_unused]] const ssize_t written = ::write(sleeper, &one, sizeof one);
    }
}

int Registry::sleep(std::unique_lock<std::mutex>& lock, std::optional<std::int64_t> deadline,
                    std::vector<pollfd>& others) {
    // A fresh eventfd serves each sleep. If creation fails, the -1 entry is ignored by ppoll, and
    // the sleep ends only on timeout or the other descriptors.
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake >= 0) {
        sleepers_.insert(wake);
    }
    // The lock is released so that other threads can change state and call notify() during the
    // wait.
    lock.unlock();
    std::vector<pollfd> fds;
    fds.push_back({wake, POLLIN, 0});
    fds.insert(fds.end(), others.begin(), others.end());
    const std::int64_t now = monotonicNow();
    // With a deadline 10 ms away, the wait is 10 ms. With no deadline, it is 50 ms. With a
    // deadline already past, the wait is clamped to 0 and ppoll returns at once.
    const std::int64_t until = std::min(now + kLongestSleep, deadline.value_or(INT64_MAX));
    const std::int64_t wait = std::max<std::int64_t>(until - now, 0);
    const timespec timeout{wait / 1'000'000'000, wait % 1'000'000'000};
    const int ready = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
    // errno is saved because relocking and closing the eventfd may change it.
    const int saved = errno;
    lock.lock();
    if (wake >= 0) {
        sleepers_.erase(wake);
        ::close(wake);
    }
    int readyOthers = 0;
    // fds[0] is the wake descriptor, so others[i] maps to fds[i + 1]. Only the others are counted,
    // so a wake by notify alone answers 0.
    for (std::size_t i = 0; i < others.size(); ++i) {
        others[i].revents = fds[i + 1].revents;
        readyOthers += others[i].revents != 0 ? 1 : 0;
    }
    errno = saved;
    return ready < 0 ? -1 : readyOthers;
}

} // namespace v4l2double
