#include "user/message_queue.h"

#include <algorithm>
#include <utility>

namespace platform::user {
namespace {

std::uintptr_t key(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

} // namespace

bool MessageFilter::accepts(const MSG& msg) const {
    switch (scope) {
    case Scope::AnyWindow:
        break;
    case Scope::ThreadMessagesOnly:
        if (msg.hwnd != nullptr) {
            return false;
        }
        break;
    case Scope::TheseWindows:
        if (std::find(windows.begin(), windows.end(), msg.hwnd) == windows.end()) {
            return false;
        }
        break;
    }
    // WM_QUIT passes any range, so a filtered loop still sees the end.
    if ((first == 0 && last == 0) || msg.message == WM_QUIT) {
        return true;
    }
    return msg.message >= first && msg.message <= last;
}

void MessageQueue::attach(HWND window) {
    std::lock_guard lock(mutex_);
    windows_.insert(key(window));
}

void MessageQueue::detach(HWND window) {
    std::lock_guard lock(mutex_);
    windows_.erase(key(window));
    std::erase_if(posted_, [&](const MSG& msg) { return msg.hwnd == window; });
}

bool MessageQueue::serves(HWND window) const {
    std::lock_guard lock(mutex_);
    return windows_.count(key(window)) != 0;
}

bool MessageQueue::post(const MSG& msg) {
    {
        std::lock_guard lock(mutex_);
        if (closed_ || (msg.hwnd != nullptr && windows_.count(key(msg.hwnd)) == 0)) {
            return false;
        }
        posted_.push_back(msg);
    }
    // Only the owning thread ever waits on its queue.
    changed_.notify_one();
    return true;
}

void MessageQueue::postQuit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        quitRequested_ = true;
        quitCode_ = exitCode;
    }
    changed_.notify_one();
}

bool MessageQueue::deliver(const std::shared_ptr<SentMessage>& sent) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            return false;
        }
        sent_.push_back(sent);
    }
    changed_.notify_one();
    return true;
}

std::shared_ptr<SentMessage> MessageQueue::takeSent() {
    std::lock_guard lock(mutex_);
    if (sent_.empty()) {
        return nullptr;
    }
    auto sent = std::move(sent_.front());
    sent_.pop_front();
    return sent;
}

void MessageQueue::complete(SentMessage& sent, LRESULT result) {
    {
        std::lock_guard lock(mutex_);
        sent.result = result;
        sent.done = true;
    }
    changed_.notify_one();
}

bool MessageQueue::hasPostedFor(const MessageFilter& filter) const {
    if (filter.scope == MessageFilter::Scope::AnyWindow && filter.first == 0 && filter.last == 0) {
        return !posted_.empty();
    }
    return std::any_of(posted_.begin(), posted_.end(),
                       [&](const MSG& msg) { return filter.accepts(msg); });
}

bool MessageQueue::takePosted(MSG& msg, const MessageFilter& filter, bool remove) {
    std::lock_guard lock(mutex_);
    auto it = posted_.begin();
    if (filter.scope != MessageFilter::Scope::AnyWindow || filter.first != 0 || filter.last != 0) {
        it = std::find_if(posted_.begin(), posted_.end(),
                          [&](const MSG& candidate) { return filter.accepts(candidate); });
    }
    if (it != posted_.end()) {
        msg = *it;
        if (remove) {
            posted_.erase(it);
        }
        return true;
    }
    if (quitRequested_) {
        msg = MSG{};
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(quitCode_);
        if (remove) {
            quitRequested_ = false;
        }
        return true;
    }
    return false;
}

void MessageQueue::waitForMessage(const MessageFilter& filter) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !sent_.empty() || quitRequested_ || hasPostedFor(filter); });
}

bool MessageQueue::waitForReply(const SentMessage& sent) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return sent.done || !sent_.empty(); });
    return sent.done;
}

std::deque<std::shared_ptr<SentMessage>> MessageQueue::close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    posted_.clear();
    windows_.clear();
    return std::exchange(sent_, {});
}

} // namespace platform::user
