#include "session/logind.h"

#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/debug.h"
#include "session/bus.h"
#include "session/glib_ptr.h"

namespace platform::session {
namespace {

constexpr const char* kName = "org.freedesktop.login1";
constexpr const char* kPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr int kCallTimeoutMs = 5000;

VariantPtr callManager(GDBusConnection* bus, const char* method, GVariant* arguments,
                       const GVariantType* replyType) {
    ErrorSlot error;
    VariantPtr reply(g_dbus_connection_call_sync(bus, kName, kPath, kManager, method, arguments,
                                                 replyType, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                                 nullptr, error.out()));
    if (!reply) {
        VISTREL_DEBUG("session", "logind %s: %s", method, error.message());
    }
    return reply;
}

} // namespace

Logind::Logind(GDBusConnection* bus, std::string who)
    : bus_(bus), who_(std::move(who)), present_(bus != nullptr && hasOwner(bus, kName)) {}

Logind::~Logind() {
    if (subscription_ != 0) {
        g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    }
}

UniqueFd Logind::inhibit(const char* what, const char* why, const char* mode) {
    if (!present_) {
        return UniqueFd();
    }
    GUnixFDList* received = nullptr;
    ErrorSlot error;
    VariantPtr reply(g_dbus_connection_call_with_unix_fd_list_sync(
        bus_, kName, kPath, kManager, "Inhibit",
        g_variant_new("(ssss)", what, who_.c_str(), why, mode), G_VARIANT_TYPE("(h)"),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &received, nullptr, error.out()));
    GObjectPtr<GUnixFDList> descriptors(received);
    if (!reply || !descriptors) {
        VISTREL_DEBUG("session", "logind refused the %s %s lock: %s", mode, what, error.message());
        return UniqueFd();
    }
    gint32 index = -1;
    g_variant_get(reply.get(), "(h)", &index);
    // A duplicate of ours; the list closes its own copy when it goes.
    const int fd = g_unix_fd_list_get(descriptors.get(), index, error.out());
    VISTREL_DEBUG("session", "took the %s %s lock (fd %d)", mode, what, fd);
    return UniqueFd(fd);
}

void Logind::listen(Handlers handlers) {
    if (!present_ || subscription_ != 0) {
        return;
    }
    handlers_ = std::move(handlers);
    sessionPath_ = ownSessionPath();
    subscription_ = g_dbus_connection_signal_subscribe(bus_, kName, kManager, nullptr, kPath,
                                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                       &Logind::onSignal, this, nullptr);
}

std::string Logind::ownSessionPath() {
    VariantPtr reply =
        callManager(bus_, "GetSessionByPID", g_variant_new("(u)", static_cast<guint32>(getpid())),
                    G_VARIANT_TYPE("(o)"));
    if (!reply) {
        const char* id = std::getenv("XDG_SESSION_ID");
        if (id == nullptr || *id == '\0') {
            return {};
        }
        reply = callManager(bus_, "GetSession", g_variant_new("(s)", id), G_VARIANT_TYPE("(o)"));
    }
    if (!reply) {
        return {};
    }
    const gchar* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    return path;
}

void Logind::onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                      const gchar* member, GVariant* parameters, gpointer self) {
    auto& logind = *static_cast<Logind*>(self);
    VISTREL_DEBUG("session", "logind says %s", member);
    if (std::strcmp(member, "PrepareForSleep") == 0 ||
        std::strcmp(member, "PrepareForShutdown") == 0) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
            return;
        }
        gboolean going = FALSE;
        g_variant_get(parameters, "(b)", &going);
        const auto& handler = std::strcmp(member, "PrepareForSleep") == 0
                                  ? logind.handlers_.prepareForSleep
                                  : logind.handlers_.prepareForShutdown;
        if (handler) {
            handler(going != FALSE);
        }
    } else if (std::strcmp(member, "SessionRemoved") == 0) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(so)"))) {
            return;
        }
        const gchar* id = nullptr;
        const gchar* path = nullptr;
        g_variant_get(parameters, "(&s&o)", &id, &path);
        if (!logind.sessionPath_.empty() && logind.sessionPath_ == path &&
            logind.handlers_.sessionEnded) {
            logind.handlers_.sessionEnded();
        }
    }
}

} // namespace platform::session
