#include "user/message_queue.h"

#include <algorithm>
#include <chrono>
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

void MessageQueue::changed(std::unique_lock<std::mutex>& lock) {
    ++serial_;
    lock.unlock();
    // Only the owning thread waits for changes; a sender waiting for its reply waits here too.
    changed_.notify_all();
}

void MessageQueue::attach(HWND window) {
    std::lock_guard lock(mutex_);
    windows_.insert(key(window));
}

void MessageQueue::detach(HWND window) {
    std::lock_guard lock(mutex_);
    windows_.erase(key(window));
    std::erase_if(posted_, [&](const MSG& msg) { return msg.hwnd == window; });
    std::erase_if(input_, [&](const QueuedInput& input) {
        return input.cooked && input.message.hwnd == window;
    });
    std::erase(paintPending_, window);
    std::erase_if(timers_, [&](const Timer& timer) { return timer.window == window; });
}

bool MessageQueue::serves(HWND window) const {
    std::lock_guard lock(mutex_);
    return windows_.count(key(window)) != 0;
}

bool MessageQueue::post(const MSG& msg) {
    std::unique_lock lock(mutex_);
    if (closed_ || (msg.hwnd != nullptr && windows_.count(key(msg.hwnd)) == 0)) {
        return false;
    }
    posted_.push_back(msg);
    changed(lock);
    return true;
}

void MessageQueue::postQuit(int exitCode) {
    std::unique_lock lock(mutex_);
    quitRequested_ = true;
    quitCode_ = exitCode;
    changed(lock);
}

bool MessageQueue::deliver(const std::shared_ptr<SentMessage>& sent) {
    std::unique_lock lock(mutex_);
    if (closed_) {
        return false;
    }
    sent_.push_back(sent);
    changed(lock);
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
    std::unique_lock lock(mutex_);
    sent.result = result;
    sent.done = true;
    changed(lock);
}

bool MessageQueue::takePosted(MSG& msg, const MessageFilter& filter, bool remove) {
    std::lock_guard lock(mutex_);
    auto it = posted_.begin();
    if (!filter.acceptsAll()) {
        it = std::find_if(posted_.begin(), posted_.end(),
                          [&](const MSG& candidate) { return filter.accepts(candidate); });
    }
    if (it == posted_.end()) {
        return false;
    }
    msg = *it;
    if (remove) {
        posted_.erase(it);
    }
    return true;
}

bool MessageQueue::takeQuit(MSG& msg, bool remove) {
    std::lock_guard lock(mutex_);
    if (!quitRequested_) {
        return false;
    }
    msg = MSG{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(quitCode_);
    if (remove) {
        quitRequested_ = false;
    }
    return true;
}

bool MessageQueue::pushInput(QueuedInput input) {
    std::unique_lock lock(mutex_);
    if (closed_) {
        return false;
    }
    input_.push_back(std::move(input));
    changed(lock);
    return true;
}

std::optional<QueuedInput> MessageQueue::popInput() {
    std::lock_guard lock(mutex_);
    if (input_.empty()) {
        return std::nullopt;
    }
    QueuedInput input = std::move(input_.front());
    input_.pop_front();
    return input;
}

void MessageQueue::unpopInput(QueuedInput input) {
    std::lock_guard lock(mutex_);
    input_.push_front(std::move(input));
}

void MessageQueue::setPaintPending(HWND window, bool pending) {
    std::unique_lock lock(mutex_);
    auto it = std::find(paintPending_.begin(), paintPending_.end(), window);
    if (pending && it == paintPending_.end()) {
        paintPending_.push_back(window);
        changed(lock);
    } else if (!pending && it != paintPending_.end()) {
        paintPending_.erase(it);
    }
}

std::vector<HWND> MessageQueue::paintPending() const {
    std::lock_guard lock(mutex_);
    return paintPending_;
}

UINT_PTR MessageQueue::setTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure,
                                std::uint64_t now) {
    std::unique_lock lock(mutex_);
    if (window == nullptr) {
        // A thread timer keeps its id when it is set again, else gets a new one.
        auto existing = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& timer) {
            return timer.window == nullptr && timer.id == id;
        });
        if (id == 0 || existing == timers_.end()) {
            id = nextThreadTimer_++;
        }
    }
    std::erase_if(timers_,
                  [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    timers_.push_back(Timer{window, id, interval, procedure, now + interval});
    changed(lock);
    return id;
}

bool MessageQueue::killTimer(HWND window, UINT_PTR id) {
    std::lock_guard lock(mutex_);
    return std::erase_if(timers_, [&](const Timer& timer) {
               return timer.window == window && timer.id == id;
           }) != 0;
}

std::optional<MSG> MessageQueue::takeDueTimer(std::uint64_t now, const MessageFilter& filter,
                                              bool remove) {
    std::lock_guard lock(mutex_);
    for (auto& timer : timers_) {
        if (timer.due > now) {
            continue;
        }
        MSG msg{timer.window,
                WM_TIMER,
                timer.id,
                reinterpret_cast<LPARAM>(timer.procedure),
                static_cast<DWORD>(now),
                POINT{}};
        if (!filter.accepts(msg)) {
            continue;
        }
        if (remove) {
            // Missed periods are not made up for: one message, then a full interval.
            timer.due = now + timer.interval;
            // Rotate, so that one short timer cannot starve the others.
            Timer taken = timer;
            std::erase_if(timers_, [&](const Timer& t) {
                return t.window == taken.window && t.id == taken.id;
            });
            timers_.push_back(taken);
        }
        return msg;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> MessageQueue::nextTimerDue() const {
    std::lock_guard lock(mutex_);
    std::optional<std::uint64_t> next;
    for (const auto& timer : timers_) {
        if (!next || timer.due < *next) {
            next = timer.due;
        }
    }
    return next;
}

std::uint64_t MessageQueue::serial() const {
    std::lock_guard lock(mutex_);
    return serial_;
}

void MessageQueue::waitForChange(std::uint64_t seen, std::optional<DWORD> timeoutMs) {
    std::unique_lock lock(mutex_);
    if (!timeoutMs) {
        changed_.wait(lock, [&] { return serial_ != seen; });
    } else {
        changed_.wait_for(lock, std::chrono::milliseconds(*timeoutMs),
                          [&] { return serial_ != seen; });
    }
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
    input_.clear();
    windows_.clear();
    paintPending_.clear();
    timers_.clear();
    return std::exchange(sent_, {});
}

} // namespace platform::user
