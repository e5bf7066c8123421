// The accessibility bridge's thread. ATK and the AT-SPI bridge are not thread-safe, so every ATK
// call runs here, on GLib's default main context, which nothing else in the process iterates.
// The window system's notices arrive from any thread and are queued; the objects read the
// windows through sent messages, which the windows' threads answer.
#include "platform/accessibility.h"

#include <atk/atk.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "access/accessibles.h"
#include "access/atspi_adaptor.h"
#include "access/changes.h"
#include "access/toolkit.h"
#include "access/tree.h"
#include "access/window_reading.h"
#include "kernel/instance.h"
#include "platform/debug.h"
#include "session/bus.h"
#include "win/commctrl.h"
#include "win/user.h"

namespace platform::access {
namespace {

class Bridge;
Bridge& bridge();

class Bridge final : public ChangeListener {
  public:
    ~Bridge() { stop(); }

    void arm() {
        std::lock_guard lock(mutex_);
        armed_ = true;
    }

    void startIfArmed() {
        std::lock_guard lock(mutex_);
        if (!armed_) {
            return;
        }
        armed_ = false;
        if (!stopsAtExit_) {
            stopsAtExit_ = true;
            std::atexit([] { bridge().stop(); });
        }
        done_ = false;
        thread_ = std::thread([this] { run(); });
    }

    void stop() {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            armed_ = false;
            if (!thread_.joinable()) {
                return;
            }
            stopping_ = true;
            if (loop_ != nullptr) {
                g_main_context_invoke(nullptr, &Bridge::quit, this);
            }
            thread = std::move(thread_);
        }
        // The bridge may be asking this thread's windows meanwhile: answer until it has gone.
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (finished_.wait_for(lock, std::chrono::milliseconds(10),
                                       [this] { return done_; })) {
                    break;
                }
            }
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
        }
        thread.join();
    }

    void changed(HWND window, Change change) override {
        std::lock_guard lock(queueMutex_);
        const bool wake = queue_.empty();
        queue_.emplace_back(window, change);
        if (wake) {
            g_main_context_invoke(nullptr, &Bridge::drain, this);
        }
    }

  private:
    void run() {
        if (!accessibilityBusPresent()) {
            VISTREL_DEBUG("access",
                          "no accessibility bus on the session bus; the bridge stays off");
            finish();
            return;
        }
        GMainContext* context = g_main_context_default();
        if (!g_main_context_acquire(context)) {
            VISTREL_DEBUG("access", "GLib's default context is taken; the bridge stays off");
            finish();
            return;
        }
        const AtspiAdaptor adaptor = atspiAdaptor();
        if (!adaptor) {
            g_main_context_release(context);
            finish();
            return;
        }
        installToolkit();
        if (adaptor.init(nullptr, nullptr) != 0) {
            VISTREL_DEBUG("access", "the AT-SPI bridge did not start");
            g_main_context_release(context);
            finish();
            return;
        }
        GMainLoop* loop = g_main_loop_new(context, FALSE);
        {
            std::lock_guard lock(mutex_);
            loop_ = loop;
            if (stopping_) {
                g_main_loop_quit(loop);
            }
        }
        tree().shown = shownTopLevelWindows();
        listen(this);
        g_main_loop_run(loop);
        listen(nullptr);
        adaptor.cleanup();
        tree().clear();
        {
            std::lock_guard lock(mutex_);
            loop_ = nullptr;
        }
        g_main_loop_unref(loop);
        g_main_context_release(context);
        finish();
    }

    static bool accessibilityBusPresent() {
        auto bus = session::connectToBus(G_BUS_TYPE_SESSION);
        if (!bus) {
            return false;
        }
        const bool present = session::hasOwner(bus.get(), "org.a11y.Bus");
        g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
        return present;
    }

    void finish() {
        std::lock_guard lock(mutex_);
        done_ = true;
        finished_.notify_all();
    }

    static gboolean quit(gpointer self) {
        auto& bridge = *static_cast<Bridge*>(self);
        std::lock_guard lock(bridge.mutex_);
        if (bridge.loop_ != nullptr) {
            g_main_loop_quit(bridge.loop_);
        }
        return G_SOURCE_REMOVE;
    }

    static gboolean drain(gpointer self) {
        auto& bridge = *static_cast<Bridge*>(self);
        std::deque<std::pair<HWND, Change>> changes;
        {
            std::lock_guard lock(bridge.queueMutex_);
            changes.swap(bridge.queue_);
        }
        for (const auto& [window, change] : changes) {
            apply(window, change);
        }
        return G_SOURCE_REMOVE;
    }

    static void apply(HWND window, Change change) {
        Tree& objects = tree();
        switch (change) {
        case Change::Focus:
            if (objects.focus == window) {
                return;
            }
            if (AtkObject* old = objects.existing(objects.focus)) {
                atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
            }
            objects.focus = window;
            if (AtkObject* now = objects.objectFor(window)) {
                atk_object_notify_state_change(now, ATK_STATE_FOCUSED, TRUE);
            }
            return;
        case Change::Value:
            if (AtkObject* object = objects.existing(window)) {
                g_object_notify(G_OBJECT(object), "accessible-value");
            }
            return;
        case Change::State:
            if (AtkObject* object = objects.existing(window)) {
                stateChanged(object);
            }
            return;
        case Change::Selection:
            if (AtkObject* object = objects.existing(window)) {
                selectionChanged(object);
            }
            return;
        case Change::Items:
            if (AtkObject* object = objects.existing(window)) {
                itemsChanged(object);
            }
            return;
        case Change::TopLevel:
            topLevelChanged();
            return;
        case Change::Destroyed:
            if (objects.existing(window) != nullptr) {
                objects.forget(window);
            }
            topLevelChanged();
            return;
        }
    }

    static void stateChanged(AtkObject* object) {
        HWND window = windowOf(object);
        switch (kindOf(object)) {
        case Kind::RadioButton:
        case Kind::CheckBox:
            atk_object_notify_state_change(object, ATK_STATE_CHECKED,
                                           SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED);
            return;
        case Kind::PageTabList:
            selectionChanged(object);
            return;
        default:
            atk_object_notify_state_change(object, ATK_STATE_ENABLED, IsWindowEnabled(window));
            atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, IsWindowEnabled(window));
            return;
        }
    }

    // Windows that came or went under the application, and the activation moving between them.
    static void topLevelChanged() {
        Tree& objects = tree();
        AtkObject* root = objects.root();
        const auto shown = shownTopLevelWindows();
        for (std::size_t i = objects.shown.size(); i-- > 0;) {
            HWND window = objects.shown[i];
            if (std::find(shown.begin(), shown.end(), window) == shown.end()) {
                AtkObject* gone = objects.existing(window);
                g_signal_emit_by_name(root, "children-changed::remove", static_cast<guint>(i),
                                      gone);
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            HWND window = shown[i];
            if (std::find(objects.shown.begin(), objects.shown.end(), window) ==
                objects.shown.end()) {
                AtkObject* added = objects.objectFor(window);
                g_signal_emit_by_name(root, "children-changed::add", static_cast<guint>(i), added);
                g_signal_emit_by_name(added, "create");
            }
        }
        objects.shown = shown;

        HWND active = GetForegroundWindow();
        if (std::find(shown.begin(), shown.end(), active) == shown.end()) {
            active = nullptr;
        }
        if (active == objects.active) {
            return;
        }
        if (AtkObject* old = objects.existing(objects.active)) {
            atk_object_notify_state_change(old, ATK_STATE_ACTIVE, FALSE);
            g_signal_emit_by_name(old, "deactivate");
        }
        objects.active = active;
        if (AtkObject* now = objects.objectFor(active)) {
            atk_object_notify_state_change(now, ATK_STATE_ACTIVE, TRUE);
            g_signal_emit_by_name(now, "activate");
        }
    }

    std::mutex mutex_;
    std::condition_variable finished_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    bool armed_ = false;
    bool stopping_ = false;
    bool done_ = false;
    bool stopsAtExit_ = false;

    std::mutex queueMutex_;
    std::deque<std::pair<HWND, Change>> queue_;
};

Bridge& bridge() {
    return service<Bridge>();
}

} // namespace

void windowShown() {
    bridge().startIfArmed();
}

void offerOnceShown() {
    bridge().arm();
}

void stopOffering() {
    bridge().stop();
}

} // namespace platform::access
