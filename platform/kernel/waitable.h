// Waitable kernel objects share one dispatcher lock, so a wait on several objects sees a
// consistent picture and takes (consumes) what it waited for atomically.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "kernel/handles.h"

namespace platform {

class Dispatcher {
  public:
    std::mutex mutex;
    std::condition_variable changed;
};

Dispatcher& dispatcher();

class Waitable : public KernelObject {
  public:
    // Both are called with the dispatcher's lock held.
    virtual bool isSignalledFor(DWORD threadId) const = 0;
    // A satisfied wait takes its due: an auto-reset event resets, a mutex gets its owner.
    virtual void consume(DWORD threadId) { (void)threadId; }
};

// WaitForMultipleObjects on objects already looked up.
DWORD waitForObjects(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll,
                     DWORD milliseconds);

} // namespace platform
