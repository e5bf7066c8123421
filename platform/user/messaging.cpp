#include "user/messaging.h"

#include "user/thread_queues.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {
namespace {

// A send that carries work for the receiving thread instead of a message for the procedure.
constexpr UINT kRunOnThread = 0x03FF;

} // namespace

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

LRESULT sendTo(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto window = windows().find(handle);
    return window ? sendMessage(*window, message, wParam, lParam) : 0;
}

LRESULT runOnThread(Window& window, const std::function<LRESULT()>& work) {
    if (window.threadId() == GetCurrentThreadId()) {
        return work();
    }
    return sendMessage(window, kRunOnThread, 0,
                       reinterpret_cast<LPARAM>(const_cast<std::function<LRESULT()>*>(&work)));
}

void handleSentMessages(MessageQueue& queue) {
    while (auto sent = queue.takeSent()) {
        LRESULT result = 0;
        auto window = windows().find(sent->window);
        if (window && window->queue().get() == &queue) {
            if (sent->message == kRunOnThread) {
                result = (*reinterpret_cast<const std::function<LRESULT()>*>(sent->lParam))();
            } else {
                result = window->call(sent->message, sent->wParam, sent->lParam);
            }
        }
        sent->replyTo->complete(*sent, result);
    }
}

} // namespace platform::user
