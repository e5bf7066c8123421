/*
 * Runs a throwaway dbus-daemon in a temporary directory, points both D-Bus address variables at
 * it, and starts python3-dbusmock processes that take logind's name and, if asked, the screen
 * saver's name on that one bus. The constructor's order matters: the address variables are set
 * before any mock is spawned, because the mocks inherit `environ` and find the bus through them.
 * Each mock is made ready by `waitForName` before methods are added to it through `call`. The
 * destructor undoes everything in reverse: connection, mocks, daemon, environment, directory.
 * `pumpUntil` runs the calling thread's message loop while a test waits on a condition.
 */
#include "session/private_bus.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>

#include "win/user.h"

// Passed to each spawned child so it sees the environment as it stands at spawn time, including
// the bus addresses set by the constructor.
extern char** environ;

namespace sessiontest {
namespace {

// Far above what a working bus takes; reached only when something is broken.
constexpr auto kDeadline = std::chrono::seconds(20);
// Used as argv[0] for `posix_spawn`, which does no PATH search, so it has to be an absolute path.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kScreenSaver = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
// The interface through which every dbusmock object takes AddMethod, EmitSignal and GetCalls.
constexpr const char* kMock = "org.freedesktop.DBus.Mock";

// Reads one byte at a time and stops at a newline, at end of file or on a read error; the newline
// is dropped, and an empty string comes back if nothing arrived.
std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

} // namespace

PrivateBus::PrivateBus(Options options) {
    // `mkdtemp` rewrites the X's in place, so the pattern must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/vistrel-bus-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot make a directory for the private bus");
    }
    directory_ = pattern;
    // The daemon's stdout goes into this pipe so that its printed address can be read back.
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child has no use for the read end; only the parent reads from it.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Its complaint about the descriptor limit when not root is no news.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string listen = "--address=unix:dir=" + directory_;
    const char* argv[] = {"dbus-daemon",     "--session",    "--nofork",
                          "--print-address", listen.c_str(), nullptr};
    if (posix_spawnp(&daemon_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv),
                     environ) != 0) {
        throw std::runtime_error("cannot start dbus-daemon; install the dbus package");
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // `--print-address` makes the daemon write its listening address as a single line once it is
    // up.
    address_ = readLine(out[0]);
    ::close(out[0]);
    if (address_.empty()) {
        throw std::runtime_error("dbus-daemon gave no address");
    }

    // Saved before being overwritten so that the destructor can either put the old value back or
    // unset a variable that was absent.
    if (const char* system = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) {
        hadSystem_ = true;
        savedSystem_ = system;
    }
    if (const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        hadSession_ = true;
        savedSession_ = session;
    }
    // Both variables name the same daemon, so the `--system` logind mock and the `--session`
    // screen saver mock share one bus, and the test's single connection reaches both.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);

    GError* error = nullptr;
    // MESSAGE_BUS_CONNECTION makes GIO perform the bus handshake, which bus calls such as
    // NameHasOwner need.
    connection_ = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection_ == nullptr) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot connect to the private bus: " + message);
    }

    // Calls to logind before the mock owns its name would fail, so the constructor blocks until
    // the name has an owner.
    mocks_.push_back(spawn({kPython, "-m", "dbusmock", "--system", "--template", "logind"}));
    waitForName(kLogind);
    // Adds GetSessionByPID (takes u, returns o); its body always returns the configured path. For
    // example, the default options make it answer "/org/freedesktop/login1/session/c7" for any
    // PID.
    if (!options.ownSession.empty()) {
        g_variant_unref(
            call(kLogind, kLogindPath, kMock, "AddMethod",
                 g_variant_new("(sssss)", "org.freedesktop.login1.Manager", "GetSessionByPID", "u",
                               "o", ("ret = '" + options.ownSession + "'").c_str()),
                 nullptr));
    }
    // The screen saver mock answers Inhibit with cookie 4242, and UnInhibit takes the cookie and
    // returns nothing, so calls to both are logged for `screenSaverCalls`.
    if (options.screenSaver) {
        mocks_.push_back(spawn({kPython, "-m", "dbusmock", "--session", kScreenSaver,
                                kScreenSaverPath, kScreenSaver}));
        waitForName(kScreenSaver);
        g_variant_unref(call(
            kScreenSaver, kScreenSaverPath, kMock, "AddMethod",
            g_variant_new("(sssss)", kScreenSaver, "Inhibit", "ss", "u", "ret = 4242"), nullptr));
        g_variant_unref(call(kScreenSaver, kScreenSaverPath, kMock, "AddMethod",
                             g_variant_new("(sssss)", kScreenSaver, "UnInhibit", "u", "", ""),
                             nullptr));
    }
}

// The connection is closed before the daemon is killed. Each child is reaped with `waitpid` so
// that none is left a zombie.
PrivateBus::~PrivateBus() {
    if (connection_ != nullptr) {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    for (pid_t pid : mocks_) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
    }
    // Every test sees the same bus environment as before it started.
    if (hadSystem_) {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", savedSystem_.c_str(), 1);
    } else {
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
    if (hadSession_) {
        setenv("DBUS_SESSION_BUS_ADDRESS", savedSession_.c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // The result is not checked.
    rmdir(directory_.c_str());
}

// `argv` points into the strings of `arguments`, which must stay alive until `posix_spawn`
// returns. `arguments[0]` must be an absolute path, because there is no PATH search.
pid_t PrivateBus::spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The mocks' chatter would only hide the test's own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + arguments[0] + "; install python3-dbusmock");
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls NameHasOwner every 20 ms until the name is owned, and throws at `kDeadline`.
void PrivateBus::waitForName(const char* name) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        GVariant* reply =
            call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"));
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        if (owned) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error(std::string("no mock took the name ") + name);
}

// A blocking call with a 10000 ms timeout. A floating `arguments` from `g_variant_new` is consumed
// by it. When `reply` is non-null, GIO checks the reply's type against it. The caller owns the
// returned reply and must unref it; failures become exceptions that carry the method name.
GVariant* PrivateBus::call(const char* destination, const char* path, const char* interface,
                           const char* method, GVariant* arguments, const GVariantType* reply) {
    GError* error = nullptr;
    GVariant* result =
        g_dbus_connection_call_sync(connection_, destination, path, interface, method, arguments,
                                    reply, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (result == nullptr) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error(std::string(method) + " failed: " + message);
    }
    return result;
}

// Each value is boxed as a variant in the `av` that dbusmock's EmitSignal expects, together with
// the interface, member and signature. The builder sinks floating values, so the caller passes
// fresh `g_variant_new_*` results.
void PrivateBus::emitLogind(const char* member, const char* signature,
                            std::initializer_list<GVariant*> values) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("av"));
    for (GVariant* value : values) {
        g_variant_builder_add(&arguments, "v", value);
    }
    g_variant_unref(call(
        kLogind, kLogindPath, kMock, "EmitSignal",
        g_variant_new("(sssav)", "org.freedesktop.login1.Manager", member, signature, &arguments),
        nullptr));
}

// Asks the logind mock's Manager interface itself, not the Mock interface, so the result reflects
// the inhibitors the code under test actually took. Only `what` and `mode` are kept.
std::vector<Inhibitor> PrivateBus::inhibitors() {
    GVariant* reply = call(kLogind, kLogindPath, "org.freedesktop.login1.Manager", "ListInhibitors",
                           nullptr, G_VARIANT_TYPE("(a(ssssuu))"));
    std::vector<Inhibitor> held;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(a(ssssuu))", &iter);
    const gchar* what = nullptr;
    const gchar* who = nullptr;
    const gchar* why = nullptr;
    const gchar* mode = nullptr;
    guint32 uid = 0;
    guint32 pid = 0;
    // The `&s` strings borrow from `reply`; they are copied into `Inhibitor` before `reply` is
    // unref'd.
    while (g_variant_iter_loop(iter, "(&s&s&s&suu)", &what, &who, &why, &mode, &uid, &pid)) {
        held.push_back(Inhibitor{what, mode});
    }
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return held;
}

// GetCalls returns the mock's call log as (timestamp, method, arguments) in call order; only the
// method names are kept.
std::vector<std::string> PrivateBus::screenSaverCalls() {
    GVariant* reply = call(kScreenSaver, kScreenSaverPath, kMock, "GetCalls", nullptr,
                           G_VARIANT_TYPE("(a(tsav))"));
    std::vector<std::string> calls;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(a(tsav))", &iter);
    guint64 when = 0;
    const gchar* method = nullptr;
    GVariantIter* arguments = nullptr;
    // `g_variant_iter_loop` frees the previous `arguments` iterator on each step, so the unused
    // value does not leak.
    while (g_variant_iter_loop(iter, "(t&sav)", &when, &method, &arguments)) {
        calls.push_back(method);
    }
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return calls;
}

// The condition is checked before any pumping, so one that already holds returns true at once. A
// WM_QUIT stops further dispatch, but the condition is still polled until the deadline.
bool pumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    bool quit = false;
    bool met = false;
    // Because `condition()` is evaluated before the deadline check, the returned value is always
    // the last evaluation, even when the deadline ended the loop.
    while (!(met = condition()) && std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        // Once `quit` is set, no removed message is dispatched anymore; only the NOREMOVE peek
        // below keeps running.
        while (!quit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
            } else {
                DispatchMessageA(&msg);
            }
        }
        // Sent messages are still handled while the quit waits.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (quit) {
        // Kept for the caller's own loop.
        PostQuitMessage(0);
    }
    return met;
}

} // namespace sessiontest
