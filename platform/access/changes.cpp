#include "access/changes.h"

#include <atomic>

#include "kernel/instance.h"

namespace platform::access {
namespace {

struct ListenerSlot {
    std::atomic<ChangeListener*> listener{nullptr};
};

ListenerSlot& slot() {
    return service<ListenerSlot>();
}

} // namespace

void notify(HWND window, Change change) {
    if (ChangeListener* listener = slot().listener.load(std::memory_order_acquire)) {
        listener->changed(window, change);
    }
}

void listen(ChangeListener* listener) {
    slot().listener.store(listener, std::memory_order_release);
}

} // namespace platform::access
