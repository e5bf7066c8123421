#include "user/window_table.h"

#include "kernel/instance.h"

namespace platform::user {
namespace {

// Window handles count up from here in steps of 4 and wrap below 2^31, so that they stay
// positive when sign-extended from 32 bits and never meet HWND_BROADCAST or -1.
constexpr std::uintptr_t kFirstHandle = 0x10000;
constexpr std::uintptr_t kHandleStep = 4;
constexpr std::uintptr_t kLastHandle = 0x7FFFFFFC;

} // namespace

HWND WindowTable::allocateHandle() {
    // Caller holds the lock. Wrapping only happens after a billion windows; even then a
    // value still in use is skipped.
    for (;;) {
        next_ = (next_ == 0 || next_ >= kLastHandle) ? kFirstHandle : next_ + kHandleStep;
        if (windows_.find(next_) == windows_.end()) {
            return reinterpret_cast<HWND>(next_);
        }
    }
}

HWND WindowTable::insert(const std::shared_ptr<Window>& window) {
    std::lock_guard lock(mutex_);
    const HWND handle = allocateHandle();
    window->handle_ = handle;
    windows_.emplace(reinterpret_cast<std::uintptr_t>(handle), window);
    return handle;
}

std::shared_ptr<Window> WindowTable::find(HWND handle) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == windows_.end() ? nullptr : it->second;
}

void WindowTable::remove(HWND handle) {
    std::shared_ptr<Window> removed;
    {
        std::lock_guard lock(mutex_);
        auto it = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == windows_.end()) {
            return;
        }
        removed = std::move(it->second);
        windows_.erase(it);
    }
    // The window object ends outside the lock, when its last user lets go.
}

std::vector<std::shared_ptr<Window>> WindowTable::childrenOf(HWND parent) const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Window>> children;
    for (const auto& [value, window] : windows_) {
        if (window->parent() == parent) {
            children.push_back(window);
        }
    }
    return children;
}

std::vector<HWND> WindowTable::familyOf(HWND window) const {
    std::lock_guard lock(mutex_);
    std::vector<HWND> family{window};
    for (std::size_t i = 0; i < family.size(); ++i) {
        for (const auto& [value, candidate] : windows_) {
            if (candidate->parent() == family[i]) {
                family.push_back(candidate->handle());
            }
        }
    }
    return family;
}

std::vector<std::shared_ptr<Window>> WindowTable::ownedBy(DWORD threadId) const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Window>> owned;
    for (const auto& [value, window] : windows_) {
        if (window->threadId() == threadId) {
            owned.push_back(window);
        }
    }
    return owned;
}

WindowTable& windows() {
    return service<WindowTable>();
}

} // namespace platform::user
