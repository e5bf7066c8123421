// systemd-logind on the system bus: inhibitor locks, and the signals of sleep, shutdown and
// the end of this process's session.
#pragma once

#include <functional>
#include <gio/gio.h>
#include <string>

#include "kernel/unique_fd.h"

namespace platform::session {

class Logind {
  public:
    struct Handlers {
        std::function<void(bool going)> prepareForSleep;
        std::function<void(bool going)> prepareForShutdown;
        std::function<void()> sessionEnded;
    };

    // bus may be null: then nothing is taken and nothing is heard.
    Logind(GDBusConnection* bus, std::string who);
    ~Logind();
    Logind(const Logind&) = delete;
    Logind& operator=(const Logind&) = delete;

    bool present() const { return present_; }
    // An inhibitor lock ("sleep", "idle", ... in mode "delay" or "block"), held while the
    // descriptor is open; empty when logind refuses or is missing.
    UniqueFd inhibit(const char* what, const char* why, const char* mode);
    // Signals are heard on the calling thread's default main context.
    void listen(Handlers handlers);

  private:
    static void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                         const gchar* member, GVariant* parameters, gpointer self);
    std::string ownSessionPath();

    GDBusConnection* bus_;
    std::string who_;
    bool present_ = false;
    Handlers handlers_;
    std::string sessionPath_;
    guint subscription_ = 0;
};

} // namespace platform::session
