// The process's handle table. Handle values are small multiples of 4, so they fit in 32 bits.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "win/windef.h"

namespace platform {

class KernelObject {
  public:
    virtual ~KernelObject() = default;
};

class HandleTable {
  public:
    HANDLE insert(std::shared_ptr<KernelObject> object);
    std::shared_ptr<KernelObject> get(HANDLE handle) const;
    template <class T> std::shared_ptr<T> getAs(HANDLE handle) const {
        return std::dynamic_pointer_cast<T>(get(handle));
    }
    // Removes the entry; the object ends when its last user lets go of it.
    std::shared_ptr<KernelObject> remove(HANDLE handle);

  private:
    static std::size_t slotOf(HANDLE handle);
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<KernelObject>> slots_;
};

HandleTable& handles();

// Looks a handle up as T; sets ERROR_INVALID_HANDLE and answers null when it is not one.
template <class T> std::shared_ptr<T> lookup(HANDLE handle);

} // namespace platform

#include "win/kernel.h"

template <class T> std::shared_ptr<T> platform::lookup(HANDLE handle) {
    auto object = handles().getAs<T>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}
