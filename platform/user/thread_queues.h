// Which thread owns which message queue. A thread gets its queue the first time it needs one
// (creating a window, reading or posting its messages, sending); when the thread ends, its
// queue closes and its windows go away, so a later thread with the same id starts afresh.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "user/message_queue.h"

namespace platform::user {

class ThreadQueues {
  public:
    // The calling thread's queue, created on first use.
    std::shared_ptr<MessageQueue> current();
    // The queue of a thread, or null when that thread has none.
    std::shared_ptr<MessageQueue> find(DWORD threadId) const;

  private:
    friend struct QueueBinding;
    std::shared_ptr<MessageQueue> create(DWORD threadId);
    void threadEnded(const std::shared_ptr<MessageQueue>& queue);

    mutable std::mutex mutex_;
    std::map<DWORD, std::shared_ptr<MessageQueue>> queues_;
};

ThreadQueues& threadQueues();

} // namespace platform::user
