// The platform clock. Every pause (Sleep), wait time-out and tick count goes through it, so a
// test can install a virtual clock that returns at once and records each pause.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "win/windef.h"

namespace platform {

class PLATFORM_API Clock {
  public:
    virtual ~Clock();
    // Milliseconds since an arbitrary start.
    virtual std::uint64_t nowMs() = 0;
    // A pause of the calling thread (Sleep).
    virtual void sleep(DWORD ms) = 0;
    // True when time-outs must not wait in real time.
    virtual bool isVirtual() const = 0;
};

class PLATFORM_API RealClock final : public Clock {
  public:
    std::uint64_t nowMs() override;
    void sleep(DWORD ms) override;
    bool isVirtual() const override { return false; }
};

// Virtual time: pauses and time-outs return at once and move time forward.
class PLATFORM_API VirtualClock final : public Clock {
  public:
    struct Pause {
        DWORD threadId;
        DWORD ms;
    };

    std::uint64_t nowMs() override;
    void sleep(DWORD ms) override;
    bool isVirtual() const override { return true; }

    void advance(std::uint64_t ms);
    std::vector<Pause> pauses() const;
    std::size_t pauseCount() const;
    // Pauses of the given length.
    std::size_t pauseCount(DWORD ms) const;
    // Pauses made by one thread.
    std::size_t pauseCountOn(DWORD threadId) const;
    void clearPauses();

  private:
    mutable std::mutex mutex_;
    std::uint64_t now_ = 1000;
    std::vector<Pause> pauses_;
};

PLATFORM_API Clock& clock();
// Installs a clock for the whole process; null restores the real clock.
PLATFORM_API void installClock(std::shared_ptr<Clock> clock);

// Installs a virtual clock for the life of the object.
class PLATFORM_API ScopedVirtualClock {
  public:
    ScopedVirtualClock();
    ~ScopedVirtualClock();
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;
    VirtualClock& operator*() { return *clock_; }
    VirtualClock* operator->() { return clock_.get(); }

  private:
    std::shared_ptr<VirtualClock> clock_;
};

} // namespace platform
