#include "user/messaging.h"

#include "user/thread_queues.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {

std::shared_ptr<Window> findWindow(HWND handle) {
    auto window = handle != nullptr ? windows().find(handle) : nullptr;
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

LRESULT sendMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window.threadId() == GetCurrentThreadId()) {
        return window.call(message, wParam, lParam);
    }
    auto own = threadQueues().current();
    auto sent =
        std::make_shared<SentMessage>(SentMessage{window.handle(), message, wParam, lParam, own});
    if (!window.queue()->deliver(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Another thread may send to this one meanwhile (even the receiver, from inside its
    // procedure); handling those here is what keeps two threads sending to each other going.
    for (;;) {
        handleSentMessages(*own);
        if (own->waitForReply(*sent)) {
            return sent->result;
        }
    }
}

void handleSentMessages(MessageQueue& queue) {
    while (auto sent = queue.takeSent()) {
        LRESULT result = 0;
        auto window = windows().find(sent->window);
        if (window && window->queue().get() == &queue) {
            result = window->call(sent->message, sent->wParam, sent->lParam);
        }
        sent->replyTo->complete(*sent, result);
    }
}

} // namespace platform::user
