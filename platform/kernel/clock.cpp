/*
 * Provides a replaceable process-wide clock behind the Windows Sleep and GetTickCount exports.
 * RealClock reads the steady clock and really sleeps. VirtualClock only moves a counter under its
 * mutex and records each pause with the calling thread, so tests can count pauses without waiting.
 * The current clock lives in a ClockSlot service that starts with a RealClock; installClock swaps
 * it, and a null argument puts a fresh RealClock back. ScopedVirtualClock installs a VirtualClock
 * for its lifetime and restores real time when destroyed.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "kernel/current_clock.h"
#include "kernel/instance.h"
#include "win/kernel.h"

namespace platform {

Clock::~Clock() = default;

// Milliseconds since the steady clock's epoch, which is unspecified, so only differences between
// two readings carry meaning.
std::uint64_t RealClock::nowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::sleep(DWORD ms) {
    // A zero pause yields the thread instead of sleeping, which still lets other ready threads
    // run.
    if (ms == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

std::uint64_t VirtualClock::nowMs() {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::sleep(DWORD ms) {
    {
        std::lock_guard lock(mutex_);
        // Time moves forward by exactly the requested amount, so a test sees GetTickCount advance
        // by each Sleep without any real delay.
        now_ += ms;
        pauses_.push_back({GetCurrentThreadId(), ms});
    }
    // Let other threads run, as a real pause would.
    std::this_thread::yield();
}

void VirtualClock::advance(std::uint64_t ms) {
    std::lock_guard lock(mutex_);
    now_ += ms;
}

std::vector<VirtualClock::Pause> VirtualClock::pauses() const {
    std::lock_guard lock(mutex_);
    return pauses_;
}

std::size_t VirtualClock::pauseCount() const {
    std::lock_guard lock(mutex_);
    return pauses_.size();
}

// Counts pauses of exactly ms; after Sleep(10), Sleep(0), Sleep(10) this answers 2 for 10 and 1
// for 0.
std::size_t VirtualClock::pauseCount(DWORD ms) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& p : pauses_) {
        n += p.ms == ms ? 1 : 0;
    }
    return n;
}

std::size_t VirtualClock::pauseCountOn(DWORD threadId) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& p : pauses_) {
        n += p.threadId == threadId ? 1 : 0;
    }
    return n;
}

void VirtualClock::clearPauses() {
    std::lock_guard lock(mutex_);
    pauses_.clear();
}

namespace {

struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<Clock> current = std::make_shared<RealClock>();
};

} // namespace

std::shared_ptr<Clock> currentClock() {
    auto& slot = service<ClockSlot>();
    std::lock_guard lock(slot.mutex);
    return slot.current;
}

Clock& clock() {
    // The slot keeps the clock alive until another is installed; a test installs and removes
    // clocks only while no other thread is timing anything.
    return *currentClock();
}

void installClock(std::shared_ptr<Clock> clock) {
    auto& slot = service<ClockSlot>();
    std::lock_guard lock(slot.mutex);
    // Null means going back to real time: a new RealClock fills the slot rather than leaving it
    // empty.
    slot.current = clock ? std::move(clock) : std::make_shared<RealClock>();
}

ScopedVirtualClock::ScopedVirtualClock() : clock_(std::make_shared<VirtualClock>()) {
    installClock(clock_);
}

// Restores a RealClock, not whatever clock was current before construction.
ScopedVirtualClock::~ScopedVirtualClock() {
    installClock(nullptr);
}

} // namespace platform

extern "C" {

PLATFORM_API void Sleep(DWORD milliseconds) {
    platform::currentClock()->sleep(milliseconds);
}

PLATFORM_API DWORD GetTickCount() {
    // Truncating to 32 bits makes the count wrap as the Windows tick count does; a reading of
    // 4294967301 ms reads as 5.
    return static_cast<DWORD>(platform::currentClock()->nowMs());
}
}
