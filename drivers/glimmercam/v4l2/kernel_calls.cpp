/*
 * Chooses, once per process, the table of kernel entry points that the V4L2 code calls: the
 * system's own, or one exported by a shared library named in an environment variable.
 */
#include "v4l2/kernel_calls.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace glimmercam::v4l2 {
namespace {

int systemOpen(const char* path, int flags) {
    return ::open(path, flags);
}
int systemIoctl(int fd, unsigned long request, void* arg) {
    return ::ioctl(fd, request, arg);
}

// The system table, rooted at the real /dev and /sys. open and ioctl go through wrappers because
// the libc functions are variadic.
const vistrel_v4l2_calls kSystem = {
    systemOpen, ::close, systemIoctl, ::mmap, ::munmap, ::poll, ::read, "/dev", "/sys",
};

// Without a double the camera would silently be the machine's: say why once.
const vistrel_v4l2_calls* loadDouble(const char* path) {
    void* library = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "vistrel: cannot load the V4L2 double %s: %s\n", path, ::dlerror());
        return nullptr;
    }
    auto entry =
        reinterpret_cast<vistrel_v4l2_double_fn>(::dlsym(library, VISTREL_V4L2_DOUBLE_SYMBOL));
    // entry() is called again on success, so it must return the same table each time.
    if (entry == nullptr || entry() == nullptr) {
        std::fprintf(stderr, "vistrel: %s exports no %s\n", path, VISTREL_V4L2_DOUBLE_SYMBOL);
        return nullptr;
    }
    // Kept loaded for the life of the process: the table points into it.
    return entry();
}

} // namespace

const vistrel_v4l2_calls& kernel() {
    // The choice is made on first use and kept; a library that fails to load falls back to the
    // system table.
    static const vistrel_v4l2_calls* calls = [] {
        const char* path = std::getenv(VISTREL_V4L2_DOUBLE_VARIABLE);
        if (path != nullptr && *path != '\0') {
            if (const auto* table = loadDouble(path)) {
                return table;
            }
        }
        return &kSystem;
    }();
    return *calls;
}

} // namespace glimmercam::v4l2
