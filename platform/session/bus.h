// A private connection to the system or the session bus, or none where the bus is missing.
#pragma once

#include <gio/gio.h>

#include "session/glib_ptr.h"

namespace platform::session {

GObjectPtr<GDBusConnection> connectToBus(GBusType type);

// The name's owner is on the bus now.
bool hasOwner(GDBusConnection* bus, const char* name);

} // namespace platform::session
