// The message queue of one thread: posted messages in order, messages sent to the thread's
// windows from other threads, and the quit request. Only the owning thread takes from it and
// waits on it; any thread may put into it, and nobody ever blocks while putting.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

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

// Which posted messages a GetMessageA or PeekMessageA call takes.
struct MessageFilter {
    enum class Scope { AnyWindow, ThreadMessagesOnly, TheseWindows };
    Scope scope = Scope::AnyWindow;
    std::vector<HWND> windows; // the filter window and its descendants
    UINT first = 0;
    UINT last = 0;

    bool accepts(const MSG& msg) const;
};

class MessageQueue {
  public:
    explicit MessageQueue(DWORD threadId) : threadId_(threadId) {}

    DWORD threadId() const { return threadId_; }

    // Windows of this thread. Posts to a window that is not attached fail, so nothing posted
    // after a window's destruction is ever queued.
    void attach(HWND window);
    // Detaches the window and drops the messages still queued for it.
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

    // Takes (or, without remove, copies) the first posted message the filter accepts, or
    // else WM_QUIT when quit was requested.
    bool takePosted(MSG& msg, const MessageFilter& filter, bool remove);

    // Blocks until a send arrives or a message for the filter (or quit) is there.
    void waitForMessage(const MessageFilter& filter);
    // Blocks until the reply of the thread's own send comes or another thread sends to it.
    // Answers whether the reply has come.
    bool waitForReply(const SentMessage& sent);

    // The thread has ended: no more posts or sends; answers the sends that never got handled.
    std::deque<std::shared_ptr<SentMessage>> close();

  private:
    bool hasPostedFor(const MessageFilter& filter) const;

    const DWORD threadId_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<MSG> posted_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    std::unordered_set<std::uintptr_t> windows_;
    bool quitRequested_ = false;
    int quitCode_ = 0;
    bool closed_ = false;
};

} // namespace platform::user
