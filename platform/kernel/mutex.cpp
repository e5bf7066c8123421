/*
 * Implements Windows mutexes as Waitable objects with an owner thread and a recursion count. A
 * wait is satisfied when the mutex is free or already held by the waiting thread, and each
 * satisfied wait counts up. ReleaseMutex counts down and only the owner may call it; reaching zero
 * frees the mutex and wakes waiters. A named mutex is also marked across processes with flock on a
 * file for its name under the private "objects" folder. If another process holds that name,
 * CreateMutexA answers ERROR_ALREADY_EXISTS, as for an existing mutex, while the mutex object
 * itself stays local to this process.
 */
#include <cctype>
#include <fcntl.h>
#include <string>
#include <sys/file.h>

#include "kernel/named_objects.h"
#include "kernel/unique_fd.h"
#include "kernel/waitable.h"
#include "platform/root.h"
#include "win/kernel.h"

namespace platform {
namespace {

class Mutex final : public Waitable {
  public:
    explicit Mutex(UniqueFd presence = {}) : presence_(std::move(presence)) {}

    // tid is the waiting thread; a thread that already owns the mutex passes again, which makes it
    // recursive.
    bool isSignalledFor(DWORD tid) const override { return count_ == 0 || owner_ == tid; }
    void consume(DWORD tid) override {
        owner_ = tid;
        ++count_;
    }
    bool release(DWORD tid) {
        auto& d = dispatcher();
        std::lock_guard lock(d.mutex);
        // A free mutex, or one held by another thread, cannot be released; the caller then sets
        // ERROR_NOT_OWNER.
        if (count_ == 0 || owner_ != tid) {
            return false;
        }
        if (--count_ == 0) {
            owner_ = 0;
            d.changed.notify_all();
        }
        return true;
    }

  private:
    DWORD owner_ = 0;
    unsigned count_ = 0;
    // Holds a shared lock on the name's file while this process has the mutex open; the
    // system drops it when the process ends, however it ends.
    UniqueFd presence_;
};

// Escapes everything except letters, digits, '-', '_' and '.' as %XX, so any name gives one valid
// file name and '%' itself is escaped too; "a/b" becomes "mutex.a%2Fb".
std::string fileNameFor(const std::string& name) {
    std::string out = "mutex.";
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Marks the name as held by this process; answers whether another process held it already.
UniqueFd claimName(const std::string& name, bool& heldElsewhere) {
    const auto dir = privateDirectory("objects");
    UniqueFd guard(::open((dir / "names.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    UniqueFd presence(
        ::open((dir / fileNameFor(name)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    heldElsewhere = false;
    // If either file cannot be opened, the name is not marked and counts as free here.
    if (!guard || !presence) {
        return {};
    }
    ::flock(guard.get(), LOCK_EX);
    // An exclusive lock succeeds only when no other process holds a shared lock on this name's
    // file.
    heldElsewhere = ::flock(presence.get(), LOCK_EX | LOCK_NB) != 0;
    ::flock(presence.get(), LOCK_SH);
    ::flock(guard.get(), LOCK_UN);
    return presence;
}

} // namespace
} // namespace platform

extern "C" {

PLATFORM_API HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
    using namespace platform;
    return createNamed<Mutex>(name, [&]() -> std::shared_ptr<KernelObject> {
        bool heldElsewhere = false;
        UniqueFd presence;
        // An unnamed mutex skips the cross-process mark.
        if (name != nullptr && *name != '\0') {
            presence = claimName(name, heldElsewhere);
        }
        auto mutex = std::make_shared<Mutex>(std::move(presence));
        if (heldElsewhere) {
            // As with an existing mutex, the caller does not become its owner.
            SetLastError(ERROR_ALREADY_EXISTS);
        } else if (initialOwner) {
            // consume runs under the dispatcher's mutex, which release also holds around the
            // count.
            std::lock_guard lock(dispatcher().mutex);
            mutex->consume(GetCurrentThreadId());
        }
        return mutex;
    });
}

PLATFORM_API BOOL ReleaseMutex(HANDLE handle) {
    auto mutex = platform::lookup<platform::Mutex>(handle);
    if (!mutex) {
        return FALSE;
    }
    if (!mutex->release(GetCurrentThreadId())) {
        SetLastError(288); // ERROR_NOT_OWNER
        return FALSE;
    }
    return TRUE;
}
}
