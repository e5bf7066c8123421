/*
 * Backs the window fixture with a journal, a handler table, four test window classes and helpers.
 * Every class procedure records a message before handling it, so even a message it answers itself
 * is journaled. The quit-on-destroy, refusing and relay procedures each handle one message of
 * their own and hand the rest on to recordingProc; relay goes through quitOnDestroyProc on the
 * way. SetUp clears the journal and the handlers and registers the classes, and TearDown destroys
 * this thread's top-level windows and empties the queue, so the next test starts clean. The
 * journal and the handler table each guard their state with their own mutex.
 */
#include "window_fixture.h"

#include <algorithm>
#include <map>

#include "platform/input.h"

namespace usertest {

void Journal::add(const Delivery& delivery) {
    std::lock_guard lock(mutex_);
    deliveries_.push_back(delivery);
}

// Returns a copy made under the lock, so callers can walk it without holding the mutex.
std::vector<Delivery> Journal::all() const {
    std::lock_guard lock(mutex_);
    return deliveries_;
}

// Keeps only the message ids, in arrival order.
std::vector<UINT> Journal::messagesOf(HWND window) const {
    std::lock_guard lock(mutex_);
    std::vector<UINT> messages;
    for (const auto& delivery : deliveries_) {
        if (delivery.window == window) {
            messages.push_back(delivery.message);
        }
    }
    return messages;
}

std::vector<Delivery> Journal::deliveriesOf(UINT message) const {
    std::lock_guard lock(mutex_);
    std::vector<Delivery> found;
    std::copy_if(deliveries_.begin(), deliveries_.end(), std::back_inserter(found),
                 [&](const Delivery& delivery) { return delivery.message == message; });
    return found;
}

void Journal::clear() {
    std::lock_guard lock(mutex_);
    deliveries_.clear();
    // The creation snapshot is reset as well, so creation() after a clear reflects only a later
    // WM_CREATE.
    creation_ = {};
}

// The strings are copied so the snapshot keeps no pointers into the caller's CREATESTRUCTA; a null
// name or class becomes an empty string.
void Journal::setCreation(const CREATESTRUCTA& create) {
    std::lock_guard lock(mutex_);
    creation_.create = create;
    creation_.name = create.lpszName != nullptr ? create.lpszName : "";
    creation_.className = create.lpszClass != nullptr ? create.lpszClass : "";
}

Journal::Creation Journal::creation() const {
    std::lock_guard lock(mutex_);
    return creation_;
}

Journal& journal() {
    static Journal instance;
    return instance;
}

namespace {

// Guards the map behind handlers().
std::mutex handlersMutex;
std::map<HWND, Handler>& handlers() {
    static std::map<HWND, Handler> instance;
    return instance;
}

// The handler is copied out under the lock and called after it is released. A handler can
// therefore call onMessage, or send messages that come back through handled, without blocking on
// the mutex, which is not recursive.
std::optional<LRESULT> handled(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Handler handler;
    {
        std::lock_guard lock(handlersMutex);
        auto it = handlers().find(window);
        if (it == handlers().end()) {
            return std::nullopt;
        }
        handler = it->second;
    }
    return handler(window, message, wParam, lParam);
}

void record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The thread id is stored so tests can tell which thread ran the procedure.
    journal().add({window, message, wParam, lParam, GetCurrentThreadId()});
    if (message == WM_CREATE) {
        // For WM_CREATE, lParam is the CREATESTRUCTA. Each WM_CREATE overwrites the snapshot, so a
        // child's creation replaces its parent's.
        journal().setCreation(*reinterpret_cast<const CREATESTRUCTA*>(lParam));
    }
}

LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    record(window, message, wParam, lParam);
    // A handler's value wins over both kEcho and the default handling; nullopt falls through to
    // them.
    if (auto answer = handled(window, message, wParam, lParam)) {
        return *answer;
    }
    if (message == kEcho) {
        return static_cast<LRESULT>(wParam * 2);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT quitOnDestroyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        // This branch skips recordingProc, so it records the message itself; PostQuitMessage(0)
        // later makes runLoop answer 0.
        record(window, message, wParam, lParam);
        PostQuitMessage(0);
        return 0;
    }
    return recordingProc(window, message, wParam, lParam);
}

LRESULT refusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        record(window, message, wParam, lParam);
        // Answering -1 to WM_CREATE makes CreateWindowExA fail and return null.
        return -1;
    }
    return recordingProc(window, message, wParam, lParam);
}

LRESULT relayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRelay) {
        record(window, message, wParam, lParam);
        if (wParam == 0) {
            return 100;
        }
        const auto next = reinterpret_cast<HWND>(lParam);
        // Each hop adds 1. For example, window X gets n = 2 naming Y: X sends Y 1 naming X, Y
        // sends X 0 naming Y, X answers 100, Y answers 101 and X answers 102.
        return SendMessageA(next, kRelay, wParam - 1, reinterpret_cast<LPARAM>(window)) + 1;
    }
    return quitOnDestroyProc(window, message, wParam, lParam);
}

void registerOnce(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = name;
    // A class stays registered for the life of the process; later tests reuse it.
    if (RegisterClassA(&windowClass) == 0) {
        // ASSERT_EQ returns only from registerOnce on failure, so SetUp goes on to register the
        // remaining classes.
        ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    }
}

} // namespace

void onMessage(HWND window, Handler handler) {
    std::lock_guard lock(handlersMutex);
    // Each window has one handler; a later call replaces the earlier one.
    handlers()[window] = std::move(handler);
}

void clearHandlers() {
    std::lock_guard lock(handlersMutex);
    handlers().clear();
}

void WindowTest::SetUp() {
    journal().clear();
    clearHandlers();
    platform::input::reset();
    registerOnce(kRecordingClass, recordingProc);
    registerOnce(kQuitOnDestroyClass, quitOnDestroyProc);
    registerOnce(kRefusingClass, refusingProc);
    registerOnce(kRelayClass, relayProc);
}

void WindowTest::TearDown() {
    // Leaves nothing (no window, not even a quit request) to a later test in the process.
    std::vector<HWND> mine;
    // The same top-level walk as in the tests, keeping windows whose thread is this thread and
    // whose process is this process.
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        if (GetWindowThreadProcessId(window, &process) == GetCurrentThreadId() &&
            process == GetCurrentProcessId()) {
            mine.push_back(window);
        }
    }
    // Windows are collected first and destroyed afterwards, because destroying during the walk
    // would take GW_HWNDNEXT from a window that no longer exists.
    for (HWND window : mine) {
        DestroyWindow(window);
    }
    clearHandlers();
    MSG msg;
    // Draining throws away anything still posted, including a WM_QUIT left by PostQuitMessage.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

HWND WindowTest::create(const char* className, HWND parent, LPVOID param, const char* title) {
    // Without a parent the window is a WS_OVERLAPPED top-level window; with one it is a WS_CHILD.
    // Both are 100 x 50 at (0, 0) and not visible.
    return CreateWindowExA(0, className, title, parent != nullptr ? WS_CHILD : WS_OVERLAPPED, 0, 0,
                           100, 50, parent, nullptr, nullptr, param);
}

HWND WindowTest::createTop(const char* title, DWORD style, int x, int y, int width, int height,
                           HWND owner) {
    // The owner travels in the parent argument of CreateWindowExA.
    return CreateWindowExA(0, kRecordingClass, title, style, x, y, width, height, owner, nullptr,
                           nullptr, nullptr);
}

HWND WindowTest::createChild(HWND parent, int id, DWORD style, int x, int y, int width, int height,
                             DWORD exStyle) {
    // The id travels through the hMenu argument, widened to pointer size first; GWLP_ID reads it
    // back.
    return CreateWindowExA(exStyle, kRecordingClass, "", WS_CHILD | style, x, y, width, height,
                           parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                           nullptr);
}

WPARAM runLoop() {
    MSG msg;
    // The loop stops when GetMessageA answers 0 for WM_QUIT, or -1 on error; after WM_QUIT,
    // msg.wParam holds the quit code.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return msg.wParam;
}

// Unlike runLoop, this never waits and never translates; it only dispatches and counts.
int pump() {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
        ++count;
    }
    return count;
}

} // namespace usertest
