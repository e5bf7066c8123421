/* The kernel calls the camera driver makes to reach a V4L2 camera, gathered in one table. The
 * driver takes the kernel's own calls, unless the environment variable VISTREL_V4L2_DOUBLE
 * names a shared library that exports `vistrel_v4l2_double`: then it takes that library's
 * table (a device double that serves the same requests without the hardware).
 *
 * Every call behaves as the system call of the same name: -1 (MAP_FAILED for mmap) with errno
 * set on failure. */
#ifndef GLIMMERCAM_V4L2_SEAM_H
#define GLIMMERCAM_V4L2_SEAM_H

#include <poll.h>
#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct vistrel_v4l2_calls {
    int (*open)(const char* path, int flags);
    int (*close)(int fd);
    int (*ioctl)(int fd, unsigned long request, void* arg);
    void* (*mmap)(void* address, size_t length, int protection, int flags, int fd, off_t offset);
    int (*munmap)(void* address, size_t length);
    int (*poll)(struct pollfd* fds, nfds_t count, int timeout);
    /* Input-event records of a still-image button (struct input_event). */
    ssize_t (*read)(int fd, void* buffer, size_t size);
    /* Where the device nodes are ("/dev": video*, v4l/by-id/, input/event*) and the device
     * tree that relates them ("/sys": class/video4linux/, class/input/). */
    const char* device_directory;
    const char* sysfs_directory;
};

/* What a double library exports. */
typedef const struct vistrel_v4l2_calls* (*vistrel_v4l2_double_fn)(void);
#define VISTREL_V4L2_DOUBLE_SYMBOL "vistrel_v4l2_double"
#define VISTREL_V4L2_DOUBLE_VARIABLE "VISTREL_V4L2_DOUBLE"

#ifdef __cplusplus
}
#endif

#endif
