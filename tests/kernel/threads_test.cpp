/*
 * Tests of CreateThread, GetExitCodeThread and WaitForMultipleObjects. The thread function's
 * parameter reaches the thread, and its return value becomes the exit code. The thread handle is
 * signalled only once the thread ends. The wait for several objects either returns the first
 * signalled index or waits for all of them. A thread keeps running after its handle is closed.
 */
#include <atomic>

#include "support/fresh_root.h"
#include "win/kernel.h"

namespace {

using ThreadTest = testsupport::PlatformTest;

// Increments the shared atomic and returns the new value as the exit code, so a start of 41 gives
// 42.
DWORD addOne(LPVOID parameter) {
    auto* value = static_cast<std::atomic<int>*>(parameter);
    return static_cast<DWORD>(++*value);
}

DWORD waitForEvent(LPVOID parameter) {
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 7;
}

TEST_F(ThreadTest, ThreadRunsWithItsParameterAndSignalsItsHandleWithItsExitCode) {
    std::atomic<int> value{41};
    DWORD id = 0;
    // Passes an explicit stack size of 4096; the id written back must be nonzero.
    HANDLE thread = CreateThread(nullptr, 4096, addOne, &value, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(value.load(), 42);
    CloseHandle(thread);
}

TEST_F(ThreadTest, RunningThreadIsNotSignalledAndReportsStillActive) {
    // The manual-reset go event keeps the thread blocked, so it reports STILL_ACTIVE until the
    // event is set and then exits with 7.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, waitForEvent, go, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
    CloseHandle(go);
}

TEST_F(ThreadTest, WaitForMultipleObjectsAnswersTheFirstSignalledOrWaitsForAll) {
    HANDLE a = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE b = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE both[] = {a, b};
    SetEvent(b);
    // Only b is set, so the answer is its index, WAIT_OBJECT_0 + 1, and that wait resets b.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    // b was auto-reset by that wait, so waiting for all times out and takes nothing.
    SetEvent(a);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(b);
    // With both set, waiting for all returns WAIT_OBJECT_0 and takes b's auto-reset signal, which
    // the next zero wait confirms.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
    // A count of zero is refused with WAIT_FAILED and ERROR_INVALID_PARAMETER.
    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(a);
    CloseHandle(b);
}

TEST_F(ThreadTest, ThreadHandleOutlivesThreadAndThreadOutlivesHandle) {
    std::atomic<int> value{0};
    HANDLE early = CreateThread(nullptr, 0, addOne, &value, 0, nullptr);
    CloseHandle(early); // the thread runs on without its handle
    HANDLE late = CreateThread(nullptr, 0, addOne, &value, 0, nullptr);
    WaitForSingleObject(late, INFINITE);
    CloseHandle(late);
    // The early thread has no handle left to wait on, so this spins until both increments have
    // landed.
    while (value.load() < 2) {
    }
    EXPECT_EQ(value.load(), 2);
}

} // namespace
