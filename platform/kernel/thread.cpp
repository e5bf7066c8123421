#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "kernel/waitable.h"
#include "win/kernel.h"

namespace platform {
namespace {

// Requested stack sizes are rounded up to this, as Windows rounds to its own granularity;
// instrumented builds need more room than a bare 4096 bytes.
constexpr std::size_t kMinimumStack = 256 * 1024;
constexpr std::size_t kStackGranularity = 64 * 1024;

class Thread final : public Waitable {
  public:
    Thread(LPTHREAD_START_ROUTINE start, LPVOID parameter) : start_(start), parameter_(parameter) {}

    bool isSignalledFor(DWORD) const override { return finished_; }

    DWORD exitCode() const {
        std::lock_guard lock(dispatcher().mutex);
        return finished_ ? exitCode_ : STILL_ACTIVE;
    }

    static void* run(void* arg) {
        // The thread keeps its own object alive until it has signalled its end.
        std::shared_ptr<Thread> self = std::move(static_cast<Thread*>(arg)->self_);
        auto& d = dispatcher();
        {
            std::lock_guard lock(d.mutex);
            self->id_ = GetCurrentThreadId();
            d.changed.notify_all();
        }
        const DWORD code = self->start_(self->parameter_);
        {
            std::lock_guard lock(d.mutex);
            self->exitCode_ = code;
            self->finished_ = true;
            // Under the lock: once a waiter sees the end, this thread no longer touches the
            // dispatcher, which may then go away with the process.
            d.changed.notify_all();
        }
        return nullptr;
    }

    // Starts the thread; answers its id, or 0 when the system refused to create it.
    static DWORD start(const std::shared_ptr<Thread>& thread, std::size_t stackSize) {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, stackSize);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        thread->self_ = thread;
        pthread_t native;
        const int rc = pthread_create(&native, &attr, &Thread::run, thread.get());
        pthread_attr_destroy(&attr);
        if (rc != 0) {
            thread->self_.reset();
            return 0;
        }
        auto& d = dispatcher();
        std::unique_lock lock(d.mutex);
        d.changed.wait(lock, [&] { return thread->id_ != 0; });
        return thread->id_;
    }

  private:
    std::shared_ptr<Thread> self_;
    DWORD id_ = 0;
    LPTHREAD_START_ROUTINE start_;
    LPVOID parameter_;
    bool finished_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

} // namespace
} // namespace platform

extern "C" {

PLATFORM_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize,
                                 LPTHREAD_START_ROUTINE start, LPVOID parameter,
                                 DWORD creationFlags, LPDWORD threadId) {
    using namespace platform;
    if (start == nullptr || creationFlags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<Thread>(start, parameter);
    std::size_t size = (stackSize + kStackGranularity - 1) / kStackGranularity * kStackGranularity;
    const DWORD id = Thread::start(thread, std::max(size, kMinimumStack));
    if (id == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr) {
        *threadId = id;
    }
    return handles().insert(thread);
}

PLATFORM_API BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    auto thread = platform::lookup<platform::Thread>(handle);
    if (!thread || exitCode == nullptr) {
        return FALSE;
    }
    *exitCode = thread->exitCode();
    return TRUE;
}

namespace {

// A thread keeps its id, so it is asked for once, not at every window lookup; a forked child's
// one thread is a new thread and asks again.
thread_local DWORD ownId = 0;

struct ForkForgetsId {
    ForkForgetsId() {
        ::pthread_atfork(nullptr, nullptr, [] { ownId = 0; });
    }
};
const ForkForgetsId forkForgetsId;

} // namespace

PLATFORM_API DWORD GetCurrentThreadId() {
    if (ownId == 0) {
        ownId = static_cast<DWORD>(::syscall(SYS_gettid));
    }
    return ownId;
}

PLATFORM_API DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}
}
