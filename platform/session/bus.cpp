/*
 * Opens private D-Bus connections and asks the bus whether a name is owned. connectToBus looks up
 * the bus address, then connects to it as an authenticated message-bus client. It logs and returns
 * null if either step fails, so callers get a connection or nothing. hasOwner makes one
 * synchronous NameHasOwner call.
 */
#include "session/bus.h"

#include "platform/debug.h"

namespace platform::session {

GObjectPtr<GDBusConnection> connectToBus(GBusType type) {
    // A connection of our own, not GIO's shared one: it closes with the bridge and never ends
    // the process when the bus goes away.
    ErrorSlot error;
    // The address is resolved separately, so a bus with no address is logged apart from one that
    // cannot be reached.
    GCharPtr address(g_dbus_address_get_for_bus_sync(type, nullptr, error.out()));
    if (!address) {
        VISTREL_DEBUG("session", "no address for the %s bus: %s",
                      type == G_BUS_TYPE_SYSTEM ? "system" : "session", error.message());
        return nullptr;
    }
    const auto flags =
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GObjectPtr<GDBusConnection> bus(g_dbus_connection_new_for_address_sync(
        address.get(), flags, nullptr, nullptr, error.out()));
    if (!bus) {
        VISTREL_DEBUG("session", "cannot reach %s: %s", address.get(), error.message());
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    return bus;
}

bool hasOwner(GDBusConnection* bus, const char* name) {
    ErrorSlot error;
    // The call waits at most 5000 ms, and the reply must have the type (b).
    VariantPtr reply(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, error.out()));
    // A failed call or a timeout counts as no owner. The error is freed with the slot.
    if (!reply) {
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
}

} // namespace platform::session
