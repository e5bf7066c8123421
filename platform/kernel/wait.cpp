#include <chrono>

#include "kernel/current_clock.h"
#include "kernel/instance.h"
#include "kernel/waitable.h"
#include "win/kernel.h"

namespace platform {

Dispatcher& dispatcher() {
    return service<Dispatcher>();
}

namespace {

// Answers the index of a satisfied wait, or -1.
int satisfied(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll, DWORD tid) {
    if (waitAll) {
        for (const auto& object : objects) {
            if (!object->isSignalledFor(tid)) {
                return -1;
            }
        }
        for (const auto& object : objects) {
            object->consume(tid);
        }
        return 0;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->isSignalledFor(tid)) {
            objects[i]->consume(tid);
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

DWORD waitForObjects(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll,
                     DWORD milliseconds) {
    const DWORD tid = GetCurrentThreadId();
    auto clock = currentClock();
    auto& d = dispatcher();
    std::unique_lock lock(d.mutex);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const int index = satisfied(objects, waitAll, tid);
        if (index >= 0) {
            return WAIT_OBJECT_0 + static_cast<DWORD>(index);
        }
        if (milliseconds == 0) {
            return WAIT_TIMEOUT;
        }
        if (milliseconds == INFINITE) {
            d.changed.wait(lock);
        } else if (clock->isVirtual()) {
            // Virtual time: the time-out passes at once.
            lock.unlock();
            static_cast<VirtualClock&>(*clock).advance(milliseconds);
            return WAIT_TIMEOUT;
        } else if (d.changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            const int last = satisfied(objects, waitAll, tid);
            return last >= 0 ? WAIT_OBJECT_0 + static_cast<DWORD>(last) : WAIT_TIMEOUT;
        }
    }
}

} // namespace platform

extern "C" {

PLATFORM_API DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

PLATFORM_API DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll,
                                          DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || objects == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<platform::Waitable>> waitables;
    for (DWORD i = 0; i < count; ++i) {
        auto waitable = platform::lookup<platform::Waitable>(objects[i]);
        if (!waitable) {
            return WAIT_FAILED;
        }
        waitables.push_back(std::move(waitable));
    }
    return platform::waitForObjects(waitables, waitAll != FALSE, milliseconds);
}
}
