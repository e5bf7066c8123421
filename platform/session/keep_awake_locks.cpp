/*
 * Keeps the display and the system awake to match a KeepAwake request. apply receives the wanted
 * state and takes or drops locks to match it. For the display it prefers the session screen
 * saver's Inhibit and falls back to a logind idle inhibitor; for the system it holds a logind
 * sleep block. Each lock is taken at most once, so repeating the same request changes nothing.
 */
#include "session/keep_awake_locks.h"

#include "platform/debug.h"
#include "session/glib_ptr.h"

namespace platform::session {
namespace {

constexpr const char* kScreenSaver = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
// Each screen saver call waits at most five seconds.
constexpr int kCallTimeoutMs = 5000;
constexpr const char* kWhy = "Showing a live picture";

} // namespace

KeepAwakeLocks::KeepAwakeLocks(GDBusConnection* sessionBus, Logind& logind, std::string who)
    : sessionBus_(sessionBus), logind_(logind), who_(std::move(who)) {}

void KeepAwakeLocks::apply(KeepAwake wanted) {
    if (wanted.display) {
        holdDisplay();
    } else {
        releaseDisplay();
    }
    // The sleep lock is taken only when it is missing, and is dropped whenever system wakefulness
    // is not wanted.
    if (wanted.system && !sleepLock_) {
        sleepLock_ = logind_.inhibit("sleep", kWhy, "block");
    } else if (!wanted.system) {
        sleepLock_.reset();
    }
}

void KeepAwakeLocks::holdDisplay() {
    // Either lock means the display is already held; calling Inhibit again would take a second
    // cookie.
    if (screenSaverCookie_ || idleLock_) {
        return;
    }
    if (sessionBus_ != nullptr) {
        ErrorSlot error;
        VariantPtr reply(g_dbus_connection_call_sync(
            sessionBus_, kScreenSaver, kScreenSaverPath, kScreenSaver, "Inhibit",
            g_variant_new("(ss)", who_.c_str(), kWhy), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, error.out()));
        if (reply) {
            guint32 cookie = 0;
            g_variant_get(reply.get(), "(u)", &cookie);
            // The cookie is kept so that releaseDisplay can undo exactly this inhibit.
            screenSaverCookie_ = cookie;
            VISTREL_DEBUG("session", "the screen saver is inhibited (cookie %u)", cookie);
            return;
        }
        // When the screen saver does not answer, or there is no session bus, a logind idle lock is
        // taken instead.
        VISTREL_DEBUG("session", "no screen saver to inhibit: %s", error.message());
    }
    idleLock_ = logind_.inhibit("idle", kWhy, "block");
}

void KeepAwakeLocks::releaseDisplay() {
    // The idle lock is dropped first, then any screen saver inhibit; usually only one of the two
    // is held.
    idleLock_.reset();
    if (!screenSaverCookie_) {
        return;
    }
    ErrorSlot error;
    VariantPtr reply(
        g_dbus_connection_call_sync(sessionBus_, kScreenSaver, kScreenSaverPath, kScreenSaver,
                                    "UnInhibit", g_variant_new("(u)", *screenSaverCookie_), nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, error.out()));
    VISTREL_DEBUG("session", "the screen saver's inhibit %u is released%s", *screenSaverCookie_,
                  reply ? "" : " (the screen saver did not answer)");
    // The cookie is forgotten even when UnInhibit got no answer, so the next holdDisplay asks for
    // a fresh one.
    screenSaverCookie_.reset();
}

} // namespace platform::session
