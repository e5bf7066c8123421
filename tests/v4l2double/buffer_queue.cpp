/*
 * Keeps a stream's buffers in one memfd-backed shared mapping, each at a page-aligned stride, so
 * that any one buffer can be mapped at its own offset. allocate releases first, so a zero count
 * leaves the queue empty. release can run any number of times and also runs on destruction.
 */
#include "buffer_queue.h"

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace v4l2double {

BufferQueue::~BufferQueue() {
    release();
}

void BufferQueue::release() {
    if (base_ != nullptr) {
        ::munmap(base_, std::size_t{stride_} * buffers_.size());
    }
    if (file_ >= 0) {
        ::close(file_);
    }
    base_ = nullptr;
    file_ = -1;
    buffers_.clear();
    queued.clear();
    done.clear();
    length_ = 0;
    stride_ = 0;
}

int BufferQueue::allocate(unsigned count, std::uint32_t length) {
    release();
    if (count == 0) {
        return 0;
    }
    const auto page = static_cast<std::uint32_t>(::sysconf(_SC_PAGESIZE));
    // Rounds the length up to whole pages. With 4096-byte pages, a length of 100000 gives (100000
    // + 4095) / 4096 = 25 pages, which is a stride of 102400.
    const std::uint32_t stride = (length + page - 1) / page * page;
    const std::size_t total = std::size_t{stride} * count;
    const int file = ::memfd_create("v4l2double-buffers", MFD_CLOEXEC);
    if (file < 0) {
        return ENOMEM;
    }
    if (::ftruncate(file, static_cast<off_t>(total)) != 0) {
        ::close(file);
        return ENOMEM;
    }
    void* base = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (base == MAP_FAILED) {
        ::close(file);
        return ENOMEM;
    }
    file_ = file;
    base_ = static_cast<std::uint8_t*>(base);
    length_ = length;
    stride_ = stride;
    buffers_.resize(count);
    return 0;
}

int BufferQueue::indexAt(std::uint64_t offset) const {
    // With a stride of 102400 and four buffers, offset 204800 is buffer 2. Offset 100000 gives -1
    // because it is not a buffer start, and 409600 gives -1 because it is past the end. A zero
    // stride means nothing is allocated.
    if (stride_ == 0 || offset % stride_ != 0 || offset / stride_ >= buffers_.size()) {
        return -1;
    }
    return static_cast<int>(offset / stride_);
}

} // namespace v4l2double
