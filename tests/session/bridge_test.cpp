// The desktop bridge against a real bus: logind's signals become the power and session notices
// in Windows' order, the inhibitor locks follow the notices and the keep-awake request, and a
// signal ends the session as a log-off does.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "platform/desktop_session.h"
#include "platform/session.h"
#include "session/private_bus.h"
#include "user/window_fixture.h"
#include "win/kernel.h"
#include "win/power.h"

namespace sessiontest {
namespace {

using usertest::journal;

class BridgeTest : public usertest::WindowTest {
  protected:
    // The bridge is stopped and any keep-awake request cleared before the window fixture tears
    // down, so no listener or lock carries over into the next test.
    void TearDown() override {
        platform::session::stopListening();
        SetThreadExecutionState(ES_CONTINUOUS);
        usertest::WindowTest::TearDown();
    }

    // Counts the locks the private bus reports with both this what and this mode. The tests
    // compare the count with 0 or 1 to see a lock taken or given back.
    static std::size_t held(PrivateBus& bus, const char* what, const char* mode) {
        const auto locks = bus.inhibitors();
        return static_cast<std::size_t>(std::count_if(locks.begin(), locks.end(), [&](auto& lock) {
            return lock.what == what && lock.mode == mode;
        }));
    }

    // The wParam of each WM_POWERBROADCAST in the journal, in delivery order.
    static std::vector<WPARAM> powerEvents() {
        std::vector<WPARAM> events;
        for (const auto& delivery : journal().deliveriesOf(WM_POWERBROADCAST)) {
            events.push_back(delivery.wParam);
        }
        return events;
    }
};

TEST_F(BridgeTest, SleepAndWakeArriveInWindowsOrderWithTheDelayLockReleasedOnlyAfterThem) {
    PrivateBus bus;
    HWND window = createTop("Main", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // What logind holds when each notice arrives.
    std::vector<std::size_t> locksAtNotice;
    // Records the delay-lock count at each power notice, to show the lock is still held while
    // windows are being told.
    usertest::onMessage(window, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_POWERBROADCAST) {
            locksAtNotice.push_back(held(bus, "sleep", "delay"));
        }
        return std::nullopt;
    });
    platform::session::listenToDesktop();
    // Listening takes one sleep delay lock up front.
    EXPECT_EQ(held(bus, "sleep", "delay"), 1u);

    // PrepareForSleep(true) must deliver query-suspend and then suspend, with the delay lock held
    // at both (1, 1) and released only afterwards.
    bus.emitLogind("PrepareForSleep", "b", {g_variant_new_boolean(TRUE)});
    ASSERT_TRUE(pumpUntil([&] { return held(bus, "sleep", "delay") == 0; }));
    EXPECT_EQ(powerEvents(), (std::vector<WPARAM>{PBT_APMQUERYSUSPEND, PBT_APMSUSPEND}));
    EXPECT_EQ(locksAtNotice, (std::vector<std::size_t>{1, 1}));

    // PrepareForSleep(false) brings the two resume notices and takes the delay lock again for the
    // next sleep.
    bus.emitLogind("PrepareForSleep", "b", {g_variant_new_boolean(FALSE)});
    ASSERT_TRUE(pumpUntil([&] { return held(bus, "sleep", "delay") == 1; }));
    EXPECT_EQ(powerEvents(), (std::vector<WPARAM>{PBT_APMQUERYSUSPEND, PBT_APMSUSPEND,
                                                  PBT_APMRESUMEAUTOMATIC, PBT_APMRESUMESUSPEND}));
    // Sleeping and waking must not close the window.
    EXPECT_TRUE(IsWindow(window));
}

struct KeepAwakeCase {
    const char* name;
    bool screenSaver;
    // The display's lock: through the screen saver, else a logind "idle" block.
    std::size_t idleBlocks;
    // The screen-saver methods expected in order across one request and its clearing. The list is
    // empty when there is no screen saver.
    std::vector<std::string> screenSaverCalls;
};

class KeepAwakeTest : public BridgeTest, public ::testing::WithParamInterface<KeepAwakeCase> {};

TEST_P(KeepAwakeTest, TheRequestTakesTheLocksAndClearingItGivesThemBack) {
    const KeepAwakeCase& c = GetParam();
    // The bus is built with or without a screen saver according to the case, and this decides
    // where the display lock goes.
    PrivateBus bus(PrivateBus::Options{c.screenSaver, {}});
    platform::session::listenToDesktop();
    EXPECT_EQ(held(bus, "sleep", "block"), 0u);

    // The system part of the request becomes a sleep block. The display part goes to the screen
    // saver when there is one, else to an idle block.
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    ASSERT_TRUE(pumpUntil([&] { return held(bus, "sleep", "block") == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return held(bus, "idle", "block") == c.idleBlocks; }));
    if (c.screenSaver) {
        ASSERT_TRUE(pumpUntil([&] { return !bus.screenSaverCalls().empty(); }));
    }

    // ES_CONTINUOUS alone clears the request, and every lock it took must be given back.
    SetThreadExecutionState(ES_CONTINUOUS);
    ASSERT_TRUE(pumpUntil(
        [&] { return held(bus, "sleep", "block") == 0 && held(bus, "idle", "block") == 0; }));
    if (c.screenSaver) {
        ASSERT_TRUE(pumpUntil([&] { return bus.screenSaverCalls().size() == 2; }));
    }
    // Without a screen saver the bus's calls are not read, and an empty list is compared instead.
    EXPECT_EQ(c.screenSaver ? bus.screenSaverCalls() : std::vector<std::string>{},
              c.screenSaverCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, KeepAwakeTest,
    ::testing::Values(KeepAwakeCase{"WithScreenSaver", true, 0, {"Inhibit", "UnInhibit"}},
                      KeepAwakeCase{"WithoutScreenSaver", false, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, TheProcessEndingGivesBackAKeepAwakeStillHeld) {
    PrivateBus bus;
    platform::session::listenToDesktop();
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    ASSERT_TRUE(pumpUntil([&] { return held(bus, "sleep", "block") == 1; }));
    // What the program's exit does, with the request never cleared.
    platform::session::stopListening();
    EXPECT_EQ(held(bus, "sleep", "block"), 0u);
    EXPECT_EQ(held(bus, "sleep", "delay"), 0u);
    EXPECT_EQ(bus.screenSaverCalls(), (std::vector<std::string>{"Inhibit", "UnInhibit"}));
}

// Each way the session ends: the query and the notice with the reason, then the window closed
// and its thread's loop told to end.
struct EndCase {
    const char* name;
    std::function<void(PrivateBus&)> end;
    // The lParam expected on the first WM_QUERYENDSESSION: 0 for shutdown, ENDSESSION_LOGOFF when
    // our session is removed, and ENDSESSION_CLOSEAPP for a signal.
    LPARAM flags;
};

class EndSessionTest : public BridgeTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndSessionTest, TheWindowIsAskedToldAndClosed) {
    const EndCase& c = GetParam();
    PrivateBus bus;
    HWND tool = createTop("Tool", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // The extended style is set after creation to make this a tool window.
    SetWindowLongA(tool, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    HWND main = createTop("Main", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // Like a program's main window, it takes its tool window with it.
    usertest::onMessage(main, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) {
            // Destroying the tool window from main's WM_DESTROY is what leaves it gone by the time
            // main is.
            DestroyWindow(tool);
        }
        return std::nullopt;
    });
    platform::session::listenToDesktop();
    c.end(bus);
    ASSERT_TRUE(pumpUntil([&] { return !IsWindow(main); }));
    EXPECT_FALSE(IsWindow(tool));
    const auto queries = journal().deliveriesOf(WM_QUERYENDSESSION);
    const auto ends = journal().deliveriesOf(WM_ENDSESSION);
    // Two of each, one per window, since both windows exist when the session ends.
    ASSERT_EQ(queries.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(queries[0].lParam, c.flags);
    // A wParam of TRUE tells the window that the session really is ending.
    EXPECT_EQ(ends[0].wParam, static_cast<WPARAM>(TRUE));
    // The main window went first, though the tool window was above it.
    const auto destroys = journal().deliveriesOf(WM_DESTROY);
    ASSERT_FALSE(destroys.empty());
    EXPECT_EQ(destroys.front().window, main);
    MSG quit{};
    // The thread's loop is told to end by a WM_QUIT left waiting in this thread's queue.
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndSessionTest,
    ::testing::Values(
        EndCase{"Shutdown",
                [](PrivateBus& bus) {
                    bus.emitLogind("PrepareForShutdown", "b", {g_variant_new_boolean(TRUE)});
                },
                0},
        EndCase{
            "SessionRemoved",
            [](PrivateBus& bus) {
                // Another session first: not ours, so nothing happens for it.
                bus.emitLogind("SessionRemoved", "so",
                               {g_variant_new_string("c3"),
                                g_variant_new_object_path("/org/freedesktop/login1/session/c3")});
                // The removal of c7 is the one that must end the session. The removal of c3 before
                // it must not.
                bus.emitLogind("SessionRemoved", "so",
                               {g_variant_new_string("c7"),
                                g_variant_new_object_path("/org/freedesktop/login1/session/c7")});
            },
            static_cast<LPARAM>(ENDSESSION_LOGOFF)},
        EndCase{"Terminated", [](PrivateBus&) { raise(SIGTERM); }, ENDSESSION_CLOSEAPP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, WithoutABusTheProgramIsToldOnceAndSignalsStillEndTheSession) {
    // Both bus addresses name a socket path that does not exist, so neither connection can be
    // made.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/vistrel-bus", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vistrel-bus", 1);
    HWND main = createTop("Main", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    ::testing::internal::CaptureStderr();
    platform::session::listenToDesktop();
    platform::session::stopListening();
    // Listening, stopping and listening again must still report the missing bus only once.
    platform::session::listenToDesktop();
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_NE(said.find("no D-Bus"), std::string::npos) << said;
    // The only newline is the last character, so exactly one line was written.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;

    // Even without a bus, SIGINT still ends the session and closes the window.
    raise(SIGINT);
    ASSERT_TRUE(pumpUntil([&] { return !IsWindow(main); }));
}

} // namespace
} // namespace sessiontest
