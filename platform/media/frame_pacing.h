// How the streaming threads are paced: by the platform clock, or one step at a time while a
// test holds ManualFramePacing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

namespace platform::media {

class FramePacing {
  public:
    struct Stream {
        std::uint64_t delivered = 0; // frames delivered by step, counted from the last target
        bool stopping = false;
    };
    using Handle = std::list<Stream>::iterator;

    enum class Gate {
        Step,  // deliver one frame now, for a step
        Clock, // pace by the clock
        Stop,  // the stream is stopping
    };

    Handle join();
    void leave(Handle stream);
    // Tells the stream to stop and wakes it if it waits for a step.
    void stop(Handle stream);
    // Waits while manual pacing holds the stream back.
    Gate await(Handle stream);
    void delivered(Handle stream);
    bool manual();

    void setManual(bool manual);
    void step(unsigned frames);
    std::size_t streams();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool manual_ = false;
    std::uint64_t target_ = 0;
    std::list<Stream> streams_;
};

FramePacing& framePacing();

} // namespace platform::media
