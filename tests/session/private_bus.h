// A private D-Bus for a test: its own dbus-daemon serving as both the system and the session
// bus, python3-dbusmock's logind template answering as systemd-logind, and a small dbusmock
// object as the desktop's screen saver. The test talks to the mocks through their Mock
// interface: emitting logind's signals, reading the call log and the inhibitors held.
#pragma once

#include <gio/gio.h>
#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace sessiontest {

struct Inhibitor {
    std::string what;
    std::string mode;
};

class PrivateBus {
  public:
    struct Options {
        bool screenSaver = true;
        // The object path logind gives for this process's session; empty: no such method.
        std::string ownSession = "/org/freedesktop/login1/session/c7";
    };
    // Starts everything and points DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS at it.
    explicit PrivateBus(Options options);
    PrivateBus() : PrivateBus(Options{}) {}
    // Stops the mocks and the daemon and restores the environment.
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

    // Emits a logind Manager signal, e.g. ("PrepareForSleep", "b", {g_variant_new_boolean(1)}).
    void emitLogind(const char* member, const char* signature,
                    std::initializer_list<GVariant*> values);
    std::vector<Inhibitor> inhibitors();
    // The screen saver's method calls in order ("Inhibit", "UnInhibit").
    std::vector<std::string> screenSaverCalls();

  private:
    pid_t spawn(const std::vector<std::string>& arguments);
    void waitForName(const char* name);
    GVariant* call(const char* destination, const char* path, const char* interface,
                   const char* method, GVariant* arguments, const GVariantType* reply);

    std::string directory_;
    std::string address_;
    pid_t daemon_ = -1;
    std::vector<pid_t> mocks_;
    GDBusConnection* connection_ = nullptr;
    std::string savedSystem_;
    std::string savedSession_;
    bool hadSystem_ = false;
    bool hadSession_ = false;
};

// Pumps the calling thread's messages until the condition holds; false after a generous
// deadline, which only a failure reaches.
bool pumpUntil(const std::function<bool()>& condition);

} // namespace sessiontest
