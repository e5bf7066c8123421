/*
 * Implements the process's handle table. Each handle is (slot + 1) × 4, so 0 and values that are
 * not a multiple of 4 are never valid; slotOf maps them to SIZE_MAX. insert reuses the lowest free
 * slot, so a closed handle's value comes back on a later insert; slot 2 gives handle 12. get and
 * remove treat out-of-range values as absent.
 */
#include "kernel/handles.h"

#include "kernel/instance.h"
#include "win/kernel.h"

namespace platform {

namespace {
constexpr std::uintptr_t kHandleStep = 4;
}

std::size_t HandleTable::slotOf(HANDLE handle) {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0 || value % kHandleStep != 0) {
        return SIZE_MAX;
    }
    return value / kHandleStep - 1;
}

HANDLE HandleTable::insert(std::shared_ptr<KernelObject> object) {
    std::lock_guard lock(mutex_);
    std::size_t slot = 0;
    // Linear search for the first empty slot, or the end of the table.
    while (slot < slots_.size() && slots_[slot]) {
        ++slot;
    }
    if (slot == slots_.size()) {
        slots_.push_back(nullptr);
    }
    slots_[slot] = std::move(object);
    return reinterpret_cast<HANDLE>((slot + 1) * kHandleStep);
}

std::shared_ptr<KernelObject> HandleTable::get(HANDLE handle) const {
    const std::size_t slot = slotOf(handle);
    std::lock_guard lock(mutex_);
    // SIZE_MAX from slotOf is always out of range, so bad values answer null.
    return slot < slots_.size() ? slots_[slot] : nullptr;
}

std::shared_ptr<KernelObject> HandleTable::remove(HANDLE handle) {
    const std::size_t slot = slotOf(handle);
    std::lock_guard lock(mutex_);
    if (slot >= slots_.size()) {
        return nullptr;
    }
    return std::exchange(slots_[slot], nullptr);
}

HandleTable& handles() {
    return service<HandleTable>();
}

} // namespace platform

extern "C" PLATFORM_API BOOL CloseHandle(HANDLE object) {
    // The object is released outside the table's lock: closing a device may call its driver.
    auto removed = platform::handles().remove(object);
    if (!removed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The explicit reset drops the table's last reference here, before TRUE is returned.
    removed.reset();
    return TRUE;
}
