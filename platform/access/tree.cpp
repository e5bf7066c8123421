#include "access/tree.h"

#include "access/accessibles.h"
#include "access/window_reading.h"
#include "kernel/instance.h"
#include "win/user.h"

namespace platform::access {

Tree::~Tree() {
    clear();
}

AtkObject* Tree::root() {
    if (root_ == nullptr) {
        root_ = newApplicationAccessible();
    }
    return root_;
}

AtkObject* Tree::objectFor(HWND window) {
    if (window == nullptr || !IsWindow(window)) {
        return nullptr;
    }
    if (AtkObject* object = existing(window)) {
        return object;
    }
    AtkObject* object = newWindowAccessible(window, kindOfWindow(window));
    objects_.emplace(window, object);
    return object;
}

AtkObject* Tree::existing(HWND window) const {
    const auto found = objects_.find(window);
    return found != objects_.end() ? found->second : nullptr;
}

void Tree::forget(HWND window) {
    const auto found = objects_.find(window);
    if (found == objects_.end()) {
        return;
    }
    AtkObject* object = found->second;
    objects_.erase(found);
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
    if (focus == window) {
        focus = nullptr;
    }
    if (active == window) {
        active = nullptr;
    }
}

void Tree::clear() {
    for (auto& [window, object] : objects_) {
        g_object_unref(object);
    }
    objects_.clear();
    if (root_ != nullptr) {
        g_object_unref(root_);
        root_ = nullptr;
    }
}

Tree& tree() {
    return service<Tree>();
}

} // namespace platform::access
