// The keep-awake request as the desktop's inhibitors: the screen saver's inhibit for the
// display (a logind "idle" block where no screen saver answers) and a logind "sleep" block for
// the system.
#pragma once

#include <gio/gio.h>
#include <optional>
#include <string>

#include "kernel/unique_fd.h"
#include "session/logind.h"
#include "user/keep_awake.h"

namespace platform::session {

class KeepAwakeLocks {
  public:
    // sessionBus may be null.
    KeepAwakeLocks(GDBusConnection* sessionBus, Logind& logind, std::string who);
    ~KeepAwakeLocks() { apply(KeepAwake{}); }
    KeepAwakeLocks(const KeepAwakeLocks&) = delete;
    KeepAwakeLocks& operator=(const KeepAwakeLocks&) = delete;

    void apply(KeepAwake wanted);

  private:
    void holdDisplay();
    void releaseDisplay();

    GDBusConnection* sessionBus_;
    Logind& logind_;
    std::string who_;
    std::optional<guint32> screenSaverCookie_;
    UniqueFd idleLock_;
    UniqueFd sleepLock_;
};

} // namespace platform::session
