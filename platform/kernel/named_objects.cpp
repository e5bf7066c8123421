/*
 * Keeps the process's named kernel objects by weak reference, so a name lasts only while something
 * keeps its object alive; createNamed holds lock() around find and add.
 */
#include "kernel/named_objects.h"

#include "kernel/instance.h"

namespace platform {

std::shared_ptr<KernelObject> NamedObjects::find(const std::string& name) {
    auto it = objects_.find(name);
    if (it == objects_.end()) {
        return nullptr;
    }
    // An expired entry is erased on lookup, which frees the name for a new object.
    auto object = it->second.lock();
    if (!object) {
        objects_.erase(it);
    }
    return object;
}

void NamedObjects::add(const std::string& name, const std::shared_ptr<KernelObject>& object) {
    objects_[name] = object;
}

NamedObjects& namedObjects() {
    return service<NamedObjects>();
}

} // namespace platform
