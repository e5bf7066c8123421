/*
 * Tests of the Win32-style events and handles on testsupport::PlatformTest. They check that an
 * auto-reset event is taken by one waiter per signal and that a manual-reset event stays set until
 * it is reset. They check how named creation shares one event and refuses a name held by a mutex.
 * They also check how closed or unknown handles fail, that handle values stay within 32 bits and
 * that the last error is kept for each thread.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "support/fresh_root.h"
#include "win/kernel.h"

namespace {

using EventTest = testsupport::PlatformTest;

TEST_F(EventTest, AutoResetEventWakesExactlyOneWaiterPerSignal) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    // Three threads all block on the one auto-reset event, with no time-out.
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            ASSERT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
            ++woken;
        });
    }
    for (int signals = 1; signals <= 3; ++signals) {
        SetEvent(event);
        // Spins until the waiter count reaches the signal number; the zero wait after it proves
        // that this waiter took the signal and left the event unset for the others.
        while (woken.load() < signals) {
            std::this_thread::yield();
        }
        // The signal was consumed by the one waiter it woke.
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        EXPECT_EQ(woken.load(), signals);
    }
    for (auto& t : waiters) {
        t.join();
    }
    EXPECT_TRUE(CloseHandle(event));
}

TEST_F(EventTest, ManualResetEventStaysSignalledUntilReset) {
    // Created set and manual-reset: waits of zero time-out do not take the signal, so both succeed
    // until ResetEvent.
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST_F(EventTest, SecondCreateOfANameOpensTheSameEventAndSays183) {
    // The second create of the same name gives a distinct handle to the same event, with
    // ERROR_ALREADY_EXISTS (183) as the last error; a SetEvent through the first handle is seen
    // through the second.
    HANDLE first = CreateEventA(nullptr, FALSE, FALSE, "TessvidEventA30");
    EXPECT_EQ(GetLastError(), 0u);
    HANDLE second = CreateEventA(nullptr, FALSE, FALSE, "TessvidEventA30");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);

    // Names are case-sensitive; unnamed events are always new.
    CreateEventA(nullptr, FALSE, FALSE, "tessvideventa30");
    EXPECT_EQ(GetLastError(), 0u);
    HANDLE unnamed = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    // The wait at the top took the auto-reset signal, so the first event is unset again.
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(unnamed, 0), WAIT_OBJECT_0);

    // Once every handle is closed the name is free again.
    CloseHandle(first);
    // Only after both handles to the name are closed does a new create report no existing object.
    CloseHandle(second);
    CreateEventA(nullptr, FALSE, FALSE, "TessvidEventA30");
    EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(EventTest, ANameHeldByAnotherKindOfObjectIsRefused) {
    // The name is taken by a mutex, so an event of that name is refused and ERROR_INVALID_HANDLE
    // is set.
    ASSERT_NE(CreateMutexA(nullptr, FALSE, "shared-name"), nullptr);
    EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "shared-name"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(EventTest, ClosedOrUnknownHandlesFail) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    // A second close of the same handle fails; so do an arbitrary value and a null handle passed
    // to wait.
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetEvent(reinterpret_cast<HANDLE>(0x7FF0)));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST_F(EventTest, HandleValuesFitIn32Bits) {
    std::vector<HANDLE> events;
    // Each of 100 live handles is a multiple of 4 and no greater than 0xFFFFFFFF.
    for (int i = 0; i < 100; ++i) {
        events.push_back(CreateEventA(nullptr, FALSE, FALSE, nullptr));
        const auto value = reinterpret_cast<std::uintptr_t>(events.back());
        EXPECT_EQ(value % 4, 0u);
        EXPECT_LE(value, 0xFFFFFFFFu);
    }
    for (HANDLE h : events) {
        CloseHandle(h);
    }
}

TEST_F(EventTest, LastErrorIsPerThread) {
    // A new thread starts with last error 0, and its SetLastError(99) leaves this thread's 1234 as
    // it was.
    SetLastError(1234);
    std::thread([] {
        EXPECT_EQ(GetLastError(), 0u);
        SetLastError(99);
    }).join();
    EXPECT_EQ(GetLastError(), 1234u);
}

} // namespace
