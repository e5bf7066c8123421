// The namespace of named kernel objects within the process.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kernel/handles.h"

namespace platform {

class NamedObjects {
  public:
    // Answers the live object of that name, or null. Caller holds lock().
    std::shared_ptr<KernelObject> find(const std::string& name);
    void add(const std::string& name, const std::shared_ptr<KernelObject>& object);
    std::mutex& lock() { return mutex_; }

  private:
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<KernelObject>> objects_;
};

NamedObjects& namedObjects();

// Creates a named object or opens the existing one, as CreateEventA and CreateMutexA do:
// an existing object of the same type is returned with last error 183; of another type, 6.
template <class T, class Make> HANDLE createNamed(const char* name, Make make);

} // namespace platform

template <class T, class Make> HANDLE platform::createNamed(const char* name, Make make) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_SUCCESS);
        return handles().insert(make());
    }
    auto& names = namedObjects();
    std::lock_guard lock(names.lock());
    if (auto existing = names.find(name)) {
        if (!std::dynamic_pointer_cast<T>(existing)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        HANDLE handle = handles().insert(existing);
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    // make() reports 183 itself when another process holds the name.
    SetLastError(ERROR_SUCCESS);
    std::shared_ptr<KernelObject> object = make();
    if (!object) {
        return nullptr;
    }
    names.add(name, object);
    const DWORD error = GetLastError();
    HANDLE handle = handles().insert(object);
    SetLastError(error);
    return handle;
}
