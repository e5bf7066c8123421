// The message queue of one thread: posted messages in order, input waiting to become messages,
// messages sent to the thread's windows from other threads, the quit request, the windows that
// need painting and the thread's timers. Only the owning thread takes from it and waits on it;
// any thread may put into it, and nobody ever blocks while putting.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

#include "user/queued_input.h"
#include "win/user.h"

namespace platform::user {

class MessageQueue;

// A SendMessageA waiting in another thread for its result.
struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The sender's queue: the receiver puts the result there and wakes the sender.
    std::shared_ptr<MessageQueue> replyTo;
    LRESULT result = 0;
    bool done = false; // guarded by replyTo's lock
};

// Which messages a GetMessageA or PeekMessageA call takes.
struct MessageFilter {
    enum class Scope { AnyWindow, ThreadMessagesOnly, TheseWindows };
    Scope scope = Scope::AnyWindow;
    std::vector<HWND> windows; // the filter window and its descendants
    UINT first = 0;
    UINT last = 0;

    bool accepts(const MSG& msg) const;
    bool acceptsAll() const { return scope == Scope::AnyWindow && first == 0 && last == 0; }
};

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    TIMERPROC procedure;
    std::uint64_t due;
};

class MessageQueue {
  public:
    explicit MessageQueue(DWORD threadId) : threadId_(threadId) {}

    DWORD threadId() const { return threadId_; }

    // Windows of this thread. Posts to a window that is not attached fail, so nothing posted
    // after a window's destruction is ever queued.
    void attach(HWND window);
    // Detaches the window and drops what is still queued or pending for it.
    void detach(HWND window);
    bool serves(HWND window) const;

    // False when the window is not attached here or the thread has ended.
    bool post(const MSG& msg);
    void postQuit(int exitCode);

    // Hands a send to this thread; false when the thread has ended.
    bool deliver(const std::shared_ptr<SentMessage>& sent);
    std::shared_ptr<SentMessage> takeSent();
    // Called on the sender's queue by the thread that handled the send.
    void complete(SentMessage& sent, LRESULT result);

    // Takes (or, without remove, copies) the first posted message the filter accepts.
    bool takePosted(MSG& msg, const MessageFilter& filter, bool remove);
    // WM_QUIT once quit was requested.
    bool takeQuit(MSG& msg, bool remove);

    bool pushInput(QueuedInput input);
    std::optional<QueuedInput> popInput();
    // Puts an input back at the front (cooked, or left for a later read).
    void unpopInput(QueuedInput input);

    // The windows that have something to paint, in the order they were invalidated.
    void setPaintPending(HWND window, bool pending);
    std::vector<HWND> paintPending() const;

    // Timers: SetTimer's id for a window, or a new one for a thread timer.
    UINT_PTR setTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure,
                      std::uint64_t now);
    bool killTimer(HWND window, UINT_PTR id);
    // WM_TIMER of the first timer that is due and that the filter takes; a removed one is
    // due again one interval from now.
    std::optional<MSG> takeDueTimer(std::uint64_t now, const MessageFilter& filter, bool remove);
    std::optional<std::uint64_t> nextTimerDue() const;

    // Changes whenever something is put into the queue: a reader notes it before looking and
    // waits for it to change, so nothing put in meanwhile is missed.
    std::uint64_t serial() const;
    // Blocks until the serial differs from seen; with a time-out, at most that long.
    void waitForChange(std::uint64_t seen, std::optional<DWORD> timeoutMs);
    // Blocks until the reply of the thread's own send comes or another thread sends to it.
    // Answers whether the reply has come.
    bool waitForReply(const SentMessage& sent);

    // The thread has ended: no more posts or sends; answers the sends that never got handled.
    std::deque<std::shared_ptr<SentMessage>> close();

  private:
    void changed(std::unique_lock<std::mutex>& lock);

    const DWORD threadId_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t serial_ = 0;
    std::deque<MSG> posted_;
    std::deque<QueuedInput> input_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    std::unordered_set<std::uintptr_t> windows_;
    std::vector<HWND> paintPending_;
    std::vector<Timer> timers_;
    UINT_PTR nextThreadTimer_ = 0x7FFF0000;
    bool quitRequested_ = false;
    int quitCode_ = 0;
    bool closed_ = false;
};

} // namespace platform::user
