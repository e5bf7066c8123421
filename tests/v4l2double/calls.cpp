// The table of kernel calls the camera driver takes from the double. Descriptors the double did
// not hand out, and paths outside its device directory, go to the kernel unchanged.
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "glimmercam/v4l2_seam.h"
#include "input_node.h"
#include "registry.h"
#include "v4l2_double.h"
#include "video_ioctl.h"

namespace v4l2double {

namespace fs = std::filesystem;

namespace {

// Runs `body` under the lock; an exception (which must not cross into C callers) becomes EIO.
template <typename Result, typename Body> Result guarded(Result failed, Body body) {
    // Taking the lock is inside the try as well, so anything thrown there or in body also becomes
    // EIO with the failed value.
    try {
        Registry& registry = Registry::instance();
        std::unique_lock lock(registry.mutex);
        return body(registry, lock);
    } catch (const std::exception&) {
        errno = EIO;
        return failed;
    }
}

// Follows the C convention: errno carries the error and the return is -1.
int failWith(int error) {
    errno = error;
    return -1;
}

bool nodeExists(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// The path is already known to lie in the device directory. A video* name looks the camera up by
// name, and an event* name is matched against each camera's layout. Any other name, or no match,
// leaves camera null, which the caller turns into ENXIO or ENOENT.
std::shared_ptr<Handle> openNode(Registry& registry, const fs::path& path, int flags) {
    const fs::path dev = registry.directory() / "dev";
    const std::string name = path.filename().string();
    auto handle = std::make_shared<Handle>();
    handle->nonblocking = (flags & O_NONBLOCK) != 0;
    if (path.parent_path() == dev && name.starts_with("video")) {
        handle->camera = registry.camera(name);
        handle->kind = Handle::Kind::Video;
    } else if (path.parent_path() == dev / "input" && name.starts_with("event")) {
        registry.reconcile();
        for (const auto& [node, camera] : registry.cameras()) {
            const NodeLayout* layout = camera->layout();
            if (layout != nullptr && layout->eventNode() == path) {
                handle->camera = camera;
            }
        }
        handle->kind = Handle::Kind::Input;
    }
    return handle;
}

int doubleOpen(const char* path, int flags) {
    int passThrough = 0;
    const int fd = guarded(-1, [&](Registry& registry, std::unique_lock<std::mutex>&) {
        std::error_code error;
        // Resolving the path lets an alias of a node with symlinks or ".." be recognised. If
        // resolving fails, the raw path is compared instead.
        fs::path resolved = fs::weakly_canonical(path, error);
        if (error) {
            resolved = path;
        }
        const fs::path dev = registry.directory() / "dev";
        if (resolved.parent_path() != dev && resolved.parent_path() != dev / "input") {
            // The real open runs after guarded returns, outside the double's lock.
            passThrough = 1;
            return -1;
        }
        auto handle = openNode(registry, resolved, flags);
        if (!handle->camera) {
            // A file that is no camera (a damaged profile, a stale event node) is a node
            // without a device behind it.
            return failWith(nodeExists(resolved) ? ENXIO : ENOENT);
        }
        const int opened = registry.addHandle(std::move(handle));
        // A negative answer from addHandle means no descriptor could be handed out, and it is
        // reported as EMFILE.
        return opened >= 0 ? opened : failWith(EMFILE);
    });
    if (passThrough) {
        return ::open(path, flags, 0666);
    }
    return fd;
}

int doubleClose(int fd) {
    bool ours = false;
    const int result = guarded(-1, [&](Registry& registry, std::unique_lock<std::mutex>&) {
        const auto handle = registry.removeHandle(fd);
        if (!handle) {
            return 0;
        }
        ours = true;
        Camera& camera = *handle->camera;
        // Only the handle that holds the stream frees the buffers. The generation bump keeps later
        // munmaps of the old mappings from touching the counts of any new allocation.
        if (camera.owner == handle.get()) {
            // The holder of the stream goes: the stream stops and its buffers are freed.
            camera.stopStreaming();
            camera.buffers.release();
            ++camera.buffersGeneration;
            camera.owner = nullptr;
        }
        registry.notify();
        return ::close(fd);
    });
    // ours is set only when the registry removed the descriptor; any other descriptor goes to the
    // real close.
    return ours ? result : ::close(fd);
}

int doubleIoctl(int fd, unsigned long request, void* arg) {
    bool ours = false;
    const int result = guarded(-1, [&](Registry& registry, std::unique_lock<std::mutex>& lock) {
        const auto handle = registry.handle(fd);
        if (!handle) {
            return 0;
        }
        ours = true;
        // Video handles go to videoIoctl and input handles to inputIoctl. A negative answer -E
        // becomes errno E and a return of -1, as ioctl reports errors.
        const int answer = handle->kind == Handle::Kind::Video
                               ? videoIoctl(registry, lock, *handle, request, arg)
                               : inputIoctl(*handle->camera, request, arg);
        return answer < 0 ? failWith(-answer) : answer;
    });
    return ours ? result : ::ioctl(fd, request, arg);
}

void* doubleMmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    bool ours = false;
    void* const result =
        guarded(MAP_FAILED, [&](Registry& registry, std::unique_lock<std::mutex>&) {
            const auto handle = registry.handle(fd);
            if (!handle) {
                return MAP_FAILED;
            }
            ours = true;
            Camera& camera = *handle->camera;
            // Only a video handle of a plugged camera can map buffers; anything else answers
            // ENODEV.
            if (!camera.plugged() || handle->kind != Handle::Kind::Video) {
                errno = ENODEV;
                return MAP_FAILED;
            }
            const int index = camera.buffers.indexAt(static_cast<std::uint64_t>(offset));
            const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
            // Uses the same page rounding as the queue's stride, so a mapping may cover a buffer's
            // padding but never reach the next buffer. The offset must be a buffer start, and the
            // mapping must be shared.
            const std::size_t room = (camera.buffers.length() + page - 1) / page * page;
            if (index < 0 || length == 0 || length > room || (flags & MAP_SHARED) == 0) {
                errno = EINVAL;
                return MAP_FAILED;
            }
            void* mapped =
                ::mmap(address, length, protection, flags, camera.buffers.file(), offset);
            if (mapped != MAP_FAILED) {
                ++camera.buffers.buffer(static_cast<unsigned>(index)).mappings;
                // Records the camera as a weak pointer, with the generation and index, keyed by
                // address so that munmap can undo the count.
                registry.mappings[mapped] = {handle->camera, camera.buffersGeneration,
                                             static_cast<unsigned>(index)};
            }
            return mapped;
        });
    return ours ? result : ::mmap(address, length, protection, flags, fd, offset);
}

int doubleMunmap(void* address, size_t length) {
    guarded(0, [&](Registry& registry, std::unique_lock<std::mutex>&) {
        const auto found = registry.mappings.find(address);
        if (found == registry.mappings.end()) {
            return 0;
        }
        const auto camera = found->second.camera.lock();
        // The count is lowered only if the camera still exists, no reallocation has happened since
        // the mapping was made, and the index is in range. The real munmap runs in every case.
        if (camera && camera->buffersGeneration == found->second.generation &&
            found->second.index < camera->buffers.count()) {
            --camera->buffers.buffer(found->second.index).mappings;
        }
        registry.mappings.erase(found);
        return 0;
    });
    return ::munmap(address, length);
}

int doublePoll(pollfd* fds, nfds_t count, int timeout) {
    return guarded(-1, [&](Registry& registry, std::unique_lock<std::mutex>& lock) {
        const std::int64_t start = monotonicNow();
        const std::optional<std::int64_t> deadline =
            timeout < 0 ? std::nullopt : std::optional(start + std::int64_t{timeout} * 1'000'000);
        for (;;) {
            int ready = 0;
            std::optional<std::int64_t> wake = deadline;
            std::vector<pollfd> others;
            std::vector<nfds_t> where;
            for (nfds_t i = 0; i < count; ++i) {
                fds[i].revents = 0;
                // Negative descriptors are skipped. Descriptors the double did not hand out are
                // gathered, with their positions, and passed to registry.sleep.
                const auto handle = fds[i].fd < 0 ? nullptr : registry.handle(fds[i].fd);
                if (!handle) {
                    if (fds[i].fd >= 0) {
                        others.push_back(fds[i]);
                        where.push_back(i);
                    }
                    continue;
                }
                const short state = handle->kind == Handle::Kind::Video
                                        ? videoReadiness(*handle->camera)
                                        : inputReadiness(*handle);
                // Only the requested events, plus POLLERR and POLLHUP, are reported.
                fds[i].revents = static_cast<short>(state & (fds[i].events | POLLERR | POLLHUP));
                ready += fds[i].revents != 0 ? 1 : 0;
                // The wake time given to sleep is the earliest of the deadline and each camera's
                // next frame due time.
                if (const auto due = handle->camera->nextFrameDue()) {
                    wake = wake ? std::min(*wake, *due) : *due;
                }
            }
            const bool timeUp = deadline && monotonicNow() >= *deadline;
            const int othersReady = registry.sleep(
                lock, ready > 0 || timeUp ? std::optional<std::int64_t>(0) : wake, others);
            if (othersReady < 0) {
                return -1;
            }
            for (std::size_t k = 0; k < others.size(); ++k) {
                // Copies the foreign descriptors' results back to their original positions.
                fds[where[k]].revents = others[k].revents;
            }
            // Otherwise the loop runs again, and the double's own descriptors are evaluated afresh
            // after the sleep.
            if (ready > 0 || othersReady > 0 || timeUp) {
                return ready + othersReady;
            }
        }
    });
}

ssize_t doubleRead(int fd, void* buffer, size_t size) {
    bool ours = false;
    const ssize_t result =
        guarded<ssize_t>(-1, [&](Registry& registry, std::unique_lock<std::mutex>& lock) {
            const auto handle = registry.handle(fd);
            if (!handle) {
                return ssize_t{0};
            }
            ours = true;
            if (handle->kind == Handle::Kind::Video) {
                errno = EINVAL; // the camera offers streaming only
                return ssize_t{-1};
            }
            // Input handles read events. A negative answer -E becomes errno E and a return of -1.
            const ssize_t answer = readEvents(registry, lock, *handle, buffer, size);
            if (answer < 0) {
                errno = static_cast<int>(-answer);
                return ssize_t{-1};
            }
            return answer;
        });
    return ours ? result : ::read(fd, buffer, size);
}

} // namespace

} // namespace v4l2double

extern "C" V4L2DOUBLE_API const vistrel_v4l2_calls* vistrel_v4l2_double() {
    using namespace v4l2double;
    Registry& registry = Registry::instance();
    {
        std::lock_guard lock(registry.mutex);
        // Reconciles on every call, but the table is static, so its directory fields are the ones
        // read on the first call.
        registry.reconcile();
    }
    static const vistrel_v4l2_calls table = {doubleOpen,
                                             doubleClose,
                                             doubleIoctl,
                                             doubleMmap,
                                             doubleMunmap,
                                             doublePoll,
                                             doubleRead,
                                             registry.deviceDirectory(),
                                             registry.sysfsDirectory()};
    return &table;
}
