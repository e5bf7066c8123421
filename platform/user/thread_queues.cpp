#include "user/thread_queues.h"

#include "kernel/instance.h"
#include "user/input_state.h"
#include "user/lifecycle.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::user {

// Ties a queue to the life of its thread: the destructor runs as the thread ends.
struct QueueBinding {
    std::shared_ptr<MessageQueue> queue;

    ~QueueBinding() {
        if (queue) {
            threadQueues().threadEnded(queue);
        }
    }
};

namespace {
thread_local QueueBinding binding;
} // namespace

std::shared_ptr<MessageQueue> ThreadQueues::current() {
    if (!binding.queue) {
        binding.queue = create(GetCurrentThreadId());
    }
    return binding.queue;
}

std::shared_ptr<MessageQueue> ThreadQueues::find(DWORD threadId) const {
    std::lock_guard lock(mutex_);
    auto it = queues_.find(threadId);
    return it == queues_.end() ? nullptr : it->second;
}

std::shared_ptr<MessageQueue> ThreadQueues::create(DWORD threadId) {
    auto queue = std::make_shared<MessageQueue>(threadId);
    std::lock_guard lock(mutex_);
    queues_[threadId] = queue;
    return queue;
}

void ThreadQueues::threadEnded(const std::shared_ptr<MessageQueue>& queue) {
    {
        std::lock_guard lock(mutex_);
        auto it = queues_.find(queue->threadId());
        if (it != queues_.end() && it->second == queue) {
            queues_.erase(it);
        }
    }
    // The thread can no longer run window procedures: its windows vanish without messages,
    // and senders still waiting on it get 0.
    for (const auto& window : windows().ownedBy(queue->threadId())) {
        if (window->queue() == queue) {
            vanish(*window);
        }
    }
    {
        auto guard = windows().lock();
        inputState().threads.erase(queue->threadId());
    }
    for (const auto& sent : queue->close()) {
        sent->replyTo->complete(*sent, 0);
    }
}

ThreadQueues& threadQueues() {
    return service<ThreadQueues>();
}

} // namespace platform::user
