// The driver's hold on an event of its caller, taken through the kernel's object references.
#pragma once

#include <cstdint>

#include "model/notifications.h"

namespace glimmercam {

// Null when the handle is not an event of this process.
EventRef referencePlatformEvent(std::uint32_t handle);

} // namespace glimmercam
