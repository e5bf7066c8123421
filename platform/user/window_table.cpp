#include "user/window_table.h"

#include <algorithm>

#include "kernel/instance.h"
#include "user/window_station.h"

namespace platform::user {

HWND WindowTable::insert(const std::shared_ptr<Window>& window) {
    auto guard = lock();
    const HWND handle = station().allocateHandle([&](HWND candidate) {
        return windows_.count(reinterpret_cast<std::uintptr_t>(candidate));
    });
    window->handle_ = handle;
    windows_.emplace(reinterpret_cast<std::uintptr_t>(handle), window);
    if (window->parent != nullptr) {
        if (Window* parent = get(window->parent)) {
            parent->children.push_back(handle);
        }
    } else {
        window->stamp = station().topStamp();
        topLevels_.insert(topLevels_.begin(), handle);
        station().publish(*window);
    }
    return handle;
}

std::shared_ptr<Window> WindowTable::find(HWND handle) const {
    auto guard = lock();
    auto it = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == windows_.end() ? nullptr : it->second;
}

Window* WindowTable::get(HWND handle) const {
    auto it = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<HWND>& WindowTable::siblingsOf(const Window& window) {
    if (window.parent != nullptr) {
        if (Window* parent = get(window.parent)) {
            return parent->children;
        }
    }
    return topLevels_;
}

void WindowTable::unlink(Window& window) {
    auto& siblings = siblingsOf(window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle()), siblings.end());
}

void WindowTable::restack(Window& window, HWND insertAfter) {
    auto guard = lock();
    auto& siblings = siblingsOf(window);
    unlink(window);
    auto at = siblings.begin();
    if (insertAfter == HWND_BOTTOM) {
        at = siblings.end();
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
               insertAfter != HWND_NOTOPMOST) {
        auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        at = after == siblings.end() ? siblings.begin() : after + 1;
    }
    at = siblings.insert(at, window.handle());
    if (window.parent == nullptr) {
        if (at == siblings.begin()) {
            window.stamp = station().topStamp();
        } else if (at + 1 == siblings.end()) {
            window.stamp = station().bottomStamp();
        } else {
            window.stamp = get(*(at - 1))->stamp - 1;
        }
        station().publish(window);
    }
}

void WindowTable::reparent(Window& window, HWND newParent) {
    auto guard = lock();
    const bool wasTopLevel = window.parent == nullptr;
    unlink(window);
    window.parent = newParent;
    auto& siblings = siblingsOf(window);
    siblings.insert(siblings.begin(), window.handle());
    if (newParent == nullptr) {
        window.stamp = station().topStamp();
        station().publish(window);
    } else if (wasTopLevel) {
        station().withdraw(window.handle());
    }
}

void WindowTable::remove(HWND handle) {
    std::shared_ptr<Window> removed;
    {
        auto guard = lock();
        auto it = windows_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == windows_.end()) {
            return;
        }
        removed = std::move(it->second);
        windows_.erase(it);
        unlink(*removed);
        if (removed->parent == nullptr) {
            station().withdraw(handle);
        }
    }
    // The window object ends outside the lock, when its last user lets go.
}

std::vector<std::shared_ptr<Window>> WindowTable::childrenOf(HWND parent) const {
    auto guard = lock();
    std::vector<std::shared_ptr<Window>> children;
    const std::vector<HWND>* list = &topLevels_;
    if (parent != nullptr) {
        Window* window = get(parent);
        if (window == nullptr) {
            return children;
        }
        list = &window->children;
    }
    for (HWND child : *list) {
        if (auto found = find(child)) {
            children.push_back(std::move(found));
        }
    }
    return children;
}

std::vector<HWND> WindowTable::familyOf(HWND window) const {
    auto guard = lock();
    std::vector<HWND> family{window};
    for (std::size_t i = 0; i < family.size(); ++i) {
        if (Window* member = get(family[i])) {
            family.insert(family.end(), member->children.begin(), member->children.end());
        }
    }
    return family;
}

std::vector<std::shared_ptr<Window>> WindowTable::ownedBy(DWORD threadId) const {
    auto guard = lock();
    std::vector<std::shared_ptr<Window>> owned;
    for (const auto& [value, window] : windows_) {
        if (window->threadId() == threadId) {
            owned.push_back(window);
        }
    }
    // In the order of their handles, whatever order the table keeps.
    std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) {
        return reinterpret_cast<std::uintptr_t>(a->handle()) <
               reinterpret_cast<std::uintptr_t>(b->handle());
    });
    return owned;
}

WindowTable& windows() {
    return service<WindowTable>();
}

} // namespace platform::user
