// The buffers of a stream: one shared-memory file holds them all at page-aligned offsets, so
// that mmap of a buffer maps that file, and a mapping outlives the queue that made it (the
// kernel orphans buffers that are still mapped when the queue is freed).
#pragma once

#include <cstdint>
#include <deque>
#include <sys/time.h>
#include <vector>

namespace v4l2double {

struct Buffer {
    enum class State { Dequeued, Queued, Done };
    State state = State::Dequeued;
    std::uint32_t bytesUsed = 0;
    bool error = false;
    std::uint32_t sequence = 0;
    timeval timestamp{};
    unsigned mappings = 0;
};

class BufferQueue {
  public:
    BufferQueue() = default;
    ~BufferQueue();
    BufferQueue(const BufferQueue&) = delete;
    BufferQueue& operator=(const BufferQueue&) = delete;

    // Frees the buffers, then makes `count` of `length` bytes; answers an errno.
    int allocate(unsigned count, std::uint32_t length);
    void release();

    unsigned count() const { return static_cast<unsigned>(buffers_.size()); }
    std::uint32_t length() const { return length_; }
    std::uint32_t offset(unsigned index) const { return index * stride_; }
    // The buffer whose memory starts at `offset`, or -1.
    int indexAt(std::uint64_t offset) const;
    int file() const { return file_; }
    std::uint8_t* memory(unsigned index) { return base_ + std::size_t{index} * stride_; }
    Buffer& buffer(unsigned index) { return buffers_[index]; }

    std::deque<unsigned> queued; // in the order the application queued them
    std::deque<unsigned> done;   // filled, in the order they were filled

  private:
    std::vector<Buffer> buffers_;
    std::uint32_t length_ = 0;
    std::uint32_t stride_ = 0;
    int file_ = -1;
    std::uint8_t* base_ = nullptr;
};

} // namespace v4l2double
