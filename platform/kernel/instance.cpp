#include "kernel/instance.h"

namespace platform {

Instance& Instance::get() {
    static Instance instance;
    return instance;
}

Instance::~Instance() {
    // Later services may use earlier ones while they shut down.
    while (!services_.empty()) {
        services_.pop_back();
    }
}

} // namespace platform
