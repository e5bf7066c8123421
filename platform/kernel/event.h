// Events reached by their objects rather than their handles (drivers hold references).
#pragma once

#include <optional>

#include "kernel/handles.h"

namespace platform {

bool isEvent(const KernelObject& object);
// SetEvent on the object; answers whether it was signalled before, nothing if not an event.
std::optional<bool> signalEvent(KernelObject& object);

} // namespace platform
