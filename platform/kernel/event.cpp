/*
 * Implements Windows events as Waitable kernel objects that hold only a signalled flag. consume
 * clears the flag for auto-reset events alone, so one satisfied wait resets it, while a
 * manual-reset event stays signalled until ResetEvent. set changes the flag under the dispatcher's
 * mutex and wakes every waiter when it becomes signalled. SetEvent and ResetEvent reach events by
 * handle and signalEvent by object; CreateEventA goes through the named-object namespace.
 */
#include <utility>

#include "kernel/event.h"
#include "kernel/named_objects.h"
#include "kernel/waitable.h"
#include "win/kernel.h"

namespace platform {
namespace {

class Event final : public Waitable {
  public:
    Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    // The thread id is ignored: an event has no owner.
    bool isSignalledFor(DWORD) const override { return signalled_; }
    void consume(DWORD) override {
        if (!manualReset_) {
            signalled_ = false;
        }
    }
    // Answers the previous state.
    bool set(bool signalled) {
        auto& d = dispatcher();
        bool previous;
        {
            std::lock_guard lock(d.mutex);
            previous = std::exchange(signalled_, signalled);
            // Resetting wakes no one, since a cleared flag cannot satisfy any wait.
            if (signalled) {
                d.changed.notify_all();
            }
        }
        return previous;
    }

  private:
    const bool manualReset_;
    bool signalled_;
};

BOOL setEvent(HANDLE handle, bool signalled) {
    auto event = lookup<Event>(handle);
    // lookup has already set ERROR_INVALID_HANDLE.
    if (!event) {
        return FALSE;
    }
    event->set(signalled);
    return TRUE;
}

} // namespace

bool isEvent(const KernelObject& object) {
    return dynamic_cast<const Event*>(&object) != nullptr;
}

std::optional<bool> signalEvent(KernelObject& object) {
    auto* event = dynamic_cast<Event*>(&object);
    if (event == nullptr) {
        return std::nullopt;
    }
    return event->set(true);
}

} // namespace platform

extern "C" {

PLATFORM_API HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState,
                                 LPCSTR name) {
    // Opening an existing event by name keeps its reset mode and state; the arguments count only
    // when make runs.
    return platform::createNamed<platform::Event>(name, [&] {
        return std::make_shared<platform::Event>(manualReset != FALSE, initialState != FALSE);
    });
}

PLATFORM_API BOOL SetEvent(HANDLE event) {
    return platform::setEvent(event, true);
}

PLATFORM_API BOOL ResetEvent(HANDLE event) {
    return platform::setEvent(event, false);
}
}
