// The desktop bridge: a thread with its own GLib main context, holding a private connection to
// each bus. GDBus was chosen over sd-bus because GIO is already loaded with pango, so the
// bridge adds no library; its signal subscriptions are dispatched on the bridge's own context,
// so nothing of it runs on the program's threads. The notices reach the windows as sent
// messages, which the window system runs on each window's own thread.
#include "platform/desktop_session.h"

#include <errno.h>
#include <glib-unix.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kernel/instance.h"
#include "platform/debug.h"
#include "platform/session.h"
#include "session/bus.h"
#include "session/end_session.h"
#include "session/keep_awake_locks.h"
#include "session/logind.h"
#include "session/wake_pipe.h"
#include "session/window_shown.h"
#include "user/keep_awake.h"
#include "win/power.h"
#include "win/user.h"

namespace platform::session {
namespace {

std::string programName() {
    return program_invocation_short_name != nullptr ? program_invocation_short_name : "vistrel";
}

class Bridge;
Bridge& bridge();

class Bridge {
  public:
    ~Bridge() { stop(); }

    void start() {
        std::unique_lock lock(mutex_);
        launchLocked();
        readyChanged_.wait(lock, [this] { return ready_; });
    }

    void arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
    }

    // Starts without waiting, as the window is on its way to the screen.
    void startIfArmed() {
        std::lock_guard lock(mutex_);
        if (armed_) {
            armed_ = false;
            launchLocked();
        }
    }

    void stop() {
        std::thread thread;
        {
            std::unique_lock lock(mutex_);
            armed_ = false;
            if (!thread_.joinable()) {
                return;
            }
            readyChanged_.wait(lock, [this] { return ready_; });
            // Through the context, so that a quit before the loop has started is not lost.
            g_main_context_invoke(context_, &Bridge::quit, this);
            thread = std::move(thread_);
        }
        // The bridge may be sending this thread a notice meanwhile: keep answering sends
        // until it has gone.
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (readyChanged_.wait_for(lock, std::chrono::milliseconds(10),
                                           [this] { return finished_; })) {
                    break;
                }
            }
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
        }
        thread.join();
    }

  private:
    void launchLocked() {
        if (thread_.joinable()) {
            return;
        }
        if (!stopsAtExit_) {
            stopsAtExit_ = true;
            // The bridge sends to windows; it must be gone before the window system is.
            std::atexit([] { bridge().stop(); });
        }
        ready_ = false;
        ending_ = false;
        thread_ = std::thread([this] { run(); });
    }

    void run() {
        const std::string who = programName();
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        GMainLoop* loop = g_main_loop_new(context, FALSE);

        auto systemBus = connectToBus(G_BUS_TYPE_SYSTEM);
        auto sessionBus = connectToBus(G_BUS_TYPE_SESSION);
        if (!systemBus && !sessionBus && !noticed_) {
            noticed_ = true;
            std::fprintf(stderr,
                         "%s: no D-Bus here; suspend, log-off and keep-awake are not followed\n",
                         who.c_str());
        }
        Logind logind(systemBus.get(), who);
        KeepAwakeLocks keepAwakeLocks(sessionBus.get(), logind, who);
        WakePipe wakePipe;
        logind_ = &logind;
        keepAwakeLocks_ = &keepAwakeLocks;
        wakePipe_ = &wakePipe;

        sleepDelay_ = logind.inhibit("sleep", "Stopping the picture before sleep", "delay");
        logind.listen(Logind::Handlers{
            [this](bool going) { onPrepareForSleep(going); },
            [this](bool going) {
                if (going) {
                    endSession(0);
                }
            },
            [this] { endSession(ENDSESSION_LOGOFF); },
        });
        // A listener copy may still run on another thread as the bridge stops: it keeps its own
        // reference to the context.
        std::shared_ptr<GMainContext> listening(g_main_context_ref(context), g_main_context_unref);
        setKeepAwakeListener([this, listening](KeepAwake) {
            g_main_context_invoke(listening.get(), &Bridge::applyKeepAwake, this);
        });
        keepAwakeLocks.apply(keepAwake());

        GSource* wakeSource = g_unix_fd_source_new(wakePipe.readEnd(), G_IO_IN);
        // An fd source calls back with the descriptor and condition first, as GLib documents.
        g_source_set_callback(wakeSource, G_SOURCE_FUNC(&Bridge::onWake), this, nullptr);
        g_source_attach(wakeSource, context);

        {
            std::lock_guard lock(mutex_);
            loop_ = loop;
            context_ = context;
            ready_ = true;
            finished_ = false;
        }
        readyChanged_.notify_all();
        g_main_loop_run(loop);

        setKeepAwakeListener(nullptr);
        keepAwakeLocks.apply(KeepAwake{});
        sleepDelay_.reset();
        g_source_destroy(wakeSource);
        g_source_unref(wakeSource);
        logind_ = nullptr;
        keepAwakeLocks_ = nullptr;
        wakePipe_ = nullptr;
        for (GDBusConnection* bus : {systemBus.get(), sessionBus.get()}) {
            if (bus != nullptr) {
                g_dbus_connection_close_sync(bus, nullptr, nullptr);
            }
        }
        g_main_loop_unref(loop);
        g_main_context_pop_thread_default(context);
        {
            std::lock_guard lock(mutex_);
            loop_ = nullptr;
            context_ = nullptr;
            finished_ = true;
        }
        readyChanged_.notify_all();
        g_main_context_unref(context);
    }

    static gboolean quit(gpointer self) {
        g_main_loop_quit(static_cast<Bridge*>(self)->loop_);
        return G_SOURCE_REMOVE;
    }

    // Windows sends the query, then the notice; a Linux suspend cannot be refused, so a window
    // that asks to stay awake is told so once and the suspend goes on. The lock goes last: the
    // system sleeps only after every window has let go of the camera.
    void onPrepareForSleep(bool going) {
        if (going) {
            for (const auto& answer : powerBroadcast(PBT_APMQUERYSUSPEND)) {
                if (answer.result == BROADCAST_QUERY_DENY && !deniedOnce_) {
                    deniedOnce_ = true;
                    std::fprintf(stderr,
                                 "%s: a window refused the suspend; Linux suspends all the same\n",
                                 programName().c_str());
                }
            }
            powerBroadcast(PBT_APMSUSPEND);
            sleepDelay_.reset();
            return;
        }
        // The order of a resume with the user present.
        powerBroadcast(PBT_APMRESUMEAUTOMATIC);
        powerBroadcast(PBT_APMRESUMESUSPEND);
        if (!sleepDelay_ && logind_ != nullptr) {
            sleepDelay_ = logind_->inhibit("sleep", "Stopping the picture before sleep", "delay");
        }
    }

    void endSession(LPARAM flags) {
        if (ending_) {
            return;
        }
        ending_ = true;
        endSessionAndClose(flags);
    }

    static gboolean applyKeepAwake(gpointer self) {
        auto& bridge = *static_cast<Bridge*>(self);
        if (bridge.keepAwakeLocks_ != nullptr) {
            bridge.keepAwakeLocks_->apply(keepAwake());
        }
        return G_SOURCE_REMOVE;
    }

    static gboolean onWake(gint, GIOCondition, gpointer self) {
        auto& bridge = *static_cast<Bridge*>(self);
        while (auto byte = bridge.wakePipe_->take()) {
            if (*byte == kDisplayLost && !bridge.ending_) {
                std::fprintf(stderr, "%s: the display went away; closing\n", programName().c_str());
            }
            bridge.endSession(ENDSESSION_CLOSEAPP);
        }
        return G_SOURCE_CONTINUE;
    }

    std::mutex mutex_;
    std::condition_variable readyChanged_;
    bool ready_ = false;
    bool finished_ = false;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;

    // The bridge thread's own, while it runs.
    GMainContext* context_ = nullptr;
    Logind* logind_ = nullptr;
    KeepAwakeLocks* keepAwakeLocks_ = nullptr;
    WakePipe* wakePipe_ = nullptr;
    UniqueFd sleepDelay_;
    bool deniedOnce_ = false;
    bool ending_ = false;
    bool noticed_ = false;
    bool stopsAtExit_ = false;
    bool armed_ = false;
};

Bridge& bridge() {
    return service<Bridge>();
}

} // namespace

void listenToDesktop() {
    bridge().start();
}

void listenOnceShown() {
    bridge().arm();
}

void windowShown() {
    bridge().startIfArmed();
}

void stopListening() {
    bridge().stop();
}

} // namespace platform::session
