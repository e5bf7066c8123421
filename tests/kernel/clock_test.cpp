/*
 * Tests of the time functions under platform::ScopedVirtualClock. While one lives, Sleep and wait
 * time-outs return at once, and GetTickCount moves on by the time asked for. Each Sleep is
 * recorded as a pause, counted by its length and by the thread that made it. Time-outs of waits
 * move the clock but are not recorded as pauses. The last test has no virtual clock and checks
 * that a wait then really lasts its time-out.
 */
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "support/fresh_root.h"
#include "win/kernel.h"

namespace {

using ClockTest = testsupport::PlatformTest;

TEST_F(ClockTest, VirtualClockRecordsPausesAndReturnsAtOnce) {
    platform::ScopedVirtualClock clock;
    const DWORD start = GetTickCount();
    // 399 pauses of 25 ms, one of 10 ms and one of an hour give 401 pauses and 399 * 25 + 10 +
    // 3600000 = 3609985 ms of ticks; pauseCount(25) counts only the pauses of that length.
    for (int i = 0; i < 399; ++i) {
        Sleep(25);
    }
    Sleep(10);
    // A pause of an hour: under a clock that waited in real time the test would never end.
    Sleep(3600000);
    EXPECT_EQ(clock->pauseCount(25), 399u);
    EXPECT_EQ(clock->pauseCount(), 401u);
    EXPECT_EQ(clock->pauseCountOn(GetCurrentThreadId()), 401u);
    EXPECT_EQ(GetTickCount() - start, 399u * 25 + 10 + 3600000);
    clock->clearPauses();
    EXPECT_EQ(clock->pauseCount(), 0u);
}

TEST_F(ClockTest, VirtualClockLetsTimeOutsPassAtOnceWithoutCountingThemAsPauses) {
    platform::ScopedVirtualClock clock;
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const DWORD start = GetTickCount();
    // The time-out moves the ticks by its full 60000 ms but adds no pause; the second wait finds
    // the event set and moves the clock by nothing.
    EXPECT_EQ(WaitForSingleObject(event, 60000), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - start, 60000u);
    EXPECT_EQ(clock->pauseCount(), 0u);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount() - start, 60000u);
    CloseHandle(event);
}

TEST_F(ClockTest, PausesOfOtherThreadsAreTold) {
    platform::ScopedVirtualClock clock;
    DWORD other = 0;
    std::thread([&] {
        other = GetCurrentThreadId();
        Sleep(25);
        Sleep(25);
    }).join();
    // The main thread makes one pause of its own, so the counts per thread stay apart: 2 on the
    // other thread and 1 here.
    Sleep(5);
    EXPECT_EQ(clock->pauseCountOn(other), 2u);
    EXPECT_EQ(clock->pauseCountOn(GetCurrentThreadId()), 1u);
}

TEST_F(ClockTest, RealClockWaitsForTheTimeOut) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
    // Without the virtual clock the 30 ms time-out must really pass on the steady clock.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    CloseHandle(event);
}

} // namespace
