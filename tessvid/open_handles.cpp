#include "open_handles.h"

#include <mutex>
#include <unordered_set>

namespace tessvid {
namespace {

// Library-wide, like the display flags: one set for every handle of the process. The lock
// only guards the set; a handle's requests stay unlocked.
struct OpenHandles {
    std::mutex mutex;
    std::unordered_set<const TsCamera*> handles;
};

OpenHandles& openHandles() {
    static OpenHandles set;
    return set;
}

} // namespace

void rememberOpenHandle(const TsCamera* handle) {
    auto& set = openHandles();
    std::lock_guard lock(set.mutex);
    set.handles.insert(handle);
}

void forgetOpenHandle(const TsCamera* handle) {
    auto& set = openHandles();
    std::lock_guard lock(set.mutex);
    set.handles.erase(handle);
}

bool isOpenHandle(const TsCamera* handle) {
    auto& set = openHandles();
    std::lock_guard lock(set.mutex);
    return set.handles.count(handle) != 0;
}

} // namespace tessvid
