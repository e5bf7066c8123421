// Writes the JPEG frames a camera of the V4L2 double sends, one file per frame, so that another
// pipeline can be fed exactly the same pictures:
//   double_frames <node path> <count> <out dir>
// VISTREL_V4L2_DOUBLE names the double; the camera must offer MJPG 1280x720.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <string>
#include <sys/mman.h>
#include <vector>

#include "glimmercam/v4l2_seam.h"

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "double_frames: %s: %s\n", what.c_str(), std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: double_frames <node> <count> <out dir>\n");
        return 2;
    }
    const char* library = std::getenv(VISTREL_V4L2_DOUBLE_VARIABLE);
    void* handle = library != nullptr ? ::dlopen(library, RTLD_NOW) : nullptr;
    auto entry =
        handle != nullptr
            ? reinterpret_cast<vistrel_v4l2_double_fn>(::dlsym(handle, VISTREL_V4L2_DOUBLE_SYMBOL))
            : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "double_frames: set %s to the double's library\n",
                     VISTREL_V4L2_DOUBLE_VARIABLE);
        return 1;
    }
    const vistrel_v4l2_calls& k = *entry();
    const int fd = k.open(argv[1], O_RDWR);
    if (fd < 0) {
        return fail(std::string("open ") + argv[1]);
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_MJPEG;
    format.fmt.pix.width = 1280;
    format.fmt.pix.height = 720;
    v4l2_requestbuffers request{};
    request.count = 2;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (k.ioctl(fd, VIDIOC_S_FMT, &format) != 0 || k.ioctl(fd, VIDIOC_REQBUFS, &request) != 0) {
        return fail("format or buffers");
    }
    std::vector<std::pair<void*, std::size_t>> maps;
    for (std::uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        b.index = i;
        k.ioctl(fd, VIDIOC_QUERYBUF, &b);
        maps.emplace_back(k.mmap(nullptr, b.length, PROT_READ, MAP_SHARED, fd, b.m.offset),
                          b.length);
        k.ioctl(fd, VIDIOC_QBUF, &b);
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (k.ioctl(fd, VIDIOC_STREAMON, &type) != 0) {
        return fail("stream on");
    }
    const int count = std::atoi(argv[2]);
    for (int written = -2; written < count;) { // the first two frames are dark
        pollfd p{fd, POLLIN, 0};
        k.poll(&p, 1, 1000);
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        if (k.ioctl(fd, VIDIOC_DQBUF, &b) != 0) {
            continue;
        }
        if (written >= 0) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame-%02d.jpg", written);
            FILE* out = std::fopen((std::string(argv[3]) + name).c_str(), "wb");
            if (out == nullptr) {
                return fail(std::string("write into ") + argv[3]);
            }
            std::fwrite(maps[b.index].first, 1, b.bytesused, out);
            std::fclose(out);
        }
        ++written;
        k.ioctl(fd, VIDIOC_QBUF, &b);
    }
    k.ioctl(fd, VIDIOC_STREAMOFF, &type);
    for (auto& [data, length] : maps) {
        k.munmap(data, length);
    }
    k.close(fd);
    return 0;
}
