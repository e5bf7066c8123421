/*
 * Tests of Win32-style mutexes: reentry by the owner and refusal to other threads in one process,
 * and across processes the reuse of a name. Probe forks and runs the kernel_probe program, which
 * creates the named mutex and prints its last error. The probe holds the mutex until its stdin is
 * closed or it is killed. The tests read that error and then check whether the name is free again.
 */
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/fresh_root.h"
#include "win/kernel.h"

namespace {

using MutexTest = testsupport::PlatformTest;

// A second process holding a named mutex, through the probe program.
class Probe {
  public:
    // The in pipe feeds the child's stdin and the out pipe carries its stdout. The child maps both
    // onto 0 and 1 and exits with 127 if exec fails. The parent closes the child's ends, so that
    // closing stdin_ later gives the probe end of file.
    explicit Probe(const char* name) {
        int in[2], out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(KERNEL_PROBE_PATH, KERNEL_PROBE_PATH, name, nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = ::fdopen(out[0], "r");
    }
    // Closing stdin_ ends the probe's read loop so that waitpid can reap it. After kill() or
    // end(), pid_ is -1, which skips this step and a second close.
    ~Probe() {
        if (pid_ > 0) {
            ::close(stdin_);
            ::waitpid(pid_, nullptr, 0);
        }
        std::fclose(stdout_);
    }
    // The last error the probe saw after creating the mutex.
    unsigned createResult() {
        // Stays 0xFFFFFFFF when nothing could be read from the probe.
        unsigned error = 0xFFFFFFFF;
        EXPECT_EQ(std::fscanf(stdout_, "%u", &error), 1);
        return error;
    }
    // SIGKILL ends the probe without CloseHandle, then reaps it.
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(stdin_);
        pid_ = -1;
    }
    void end() {
        ::close(stdin_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    FILE* stdout_ = nullptr;
};

TEST_F(MutexTest, OwnerMayReenterOthersWaitUntilFullyReleased) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    // Created owned, one wait by the owner makes the hold count two. Another thread can neither
    // take nor release the mutex; after one release it is still held, and only after the second
    // can another thread take it.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // recursion
    std::thread([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
        EXPECT_FALSE(ReleaseMutex(mutex)); // not the owner
    }).join();
    EXPECT_TRUE(ReleaseMutex(mutex));
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT); }).join();
    EXPECT_TRUE(ReleaseMutex(mutex));
    std::thread([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
        EXPECT_TRUE(ReleaseMutex(mutex));
    }).join();
    CloseHandle(mutex);
}

TEST_F(MutexTest, SecondProcessCreatingTheNameGets183) {
    HANDLE mine = CreateMutexA(nullptr, TRUE, "Lumiset");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    Probe other("Lumiset");
    // 183 is ERROR_ALREADY_EXISTS, as the probe prints it.
    EXPECT_EQ(other.createResult(), 183u);
    CloseHandle(mine);
}

TEST_F(MutexTest, NameIsReleasedWhenItsProcessEnds) {
    Probe first("Lumiset");
    EXPECT_EQ(first.createResult(), 0u);
    // Closing the probe's stdin makes it close the mutex and exit, so this process creates the
    // name anew with last error 0.
    first.end();
    HANDLE mine = CreateMutexA(nullptr, TRUE, "Lumiset");
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(mine);
}

TEST_F(MutexTest, KilledHolderFreesTheName) {
    Probe first("Solo");
    EXPECT_EQ(first.createResult(), 0u);
    // The probe is killed while holding the mutex, and the name must still be free for this
    // process.
    first.kill();
    HANDLE mine = CreateMutexA(nullptr, TRUE, "Solo");
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(mine);
}

} // namespace
