// Power and session notices, and the keep-awake request. The desktop bridge turns logind's
// signals into these calls and takes the inhibitors that the keep-awake request asks for; the
// request is remembered per thread, and a change of the combined request is told to the bridge.
#include "platform/session.h"

#include <functional>
#include <map>
#include <mutex>

#include "kernel/instance.h"
#include "user/keep_awake.h"
#include "user/messaging.h"
#include "user/window_table.h"
#include "win/kernel.h"

namespace platform::session {
namespace {

constexpr DWORD kKnownFlags = ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED |
                              ES_USER_PRESENT | ES_AWAYMODE_REQUIRED;

class ExecutionStates {
  public:
    DWORD get(DWORD thread) {
        std::lock_guard lock(mutex_);
        auto it = states_.find(thread);
        return it == states_.end() ? ES_CONTINUOUS : it->second;
    }
    void set(DWORD thread, DWORD state) {
        std::unique_lock lock(mutex_);
        states_[thread] = state;
        tell(lock);
    }
    void forget(DWORD thread) {
        std::unique_lock lock(mutex_);
        states_.erase(thread);
        tell(lock);
    }
    KeepAwake combined() {
        std::lock_guard lock(mutex_);
        return combinedLocked();
    }
    void setListener(std::function<void(KeepAwake)> listener) {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
        // The new listener reads the request as it stands; it hears of changes from there.
        told_ = combinedLocked();
    }

  private:
    KeepAwake combinedLocked() const {
        KeepAwake awake;
        for (const auto& [thread, state] : states_) {
            awake.display = awake.display || (state & ES_DISPLAY_REQUIRED) != 0;
            awake.system = awake.system || (state & ES_SYSTEM_REQUIRED) != 0;
        }
        return awake;
    }
    // The listener hears each change once, outside the lock.
    void tell(std::unique_lock<std::mutex>& lock) {
        const KeepAwake now = combinedLocked();
        if (!listener_ || now == told_) {
            return;
        }
        told_ = now;
        auto listener = listener_;
        lock.unlock();
        listener(now);
    }

    std::mutex mutex_;
    std::map<DWORD, DWORD> states_;
    std::function<void(KeepAwake)> listener_;
    KeepAwake told_;
};

ExecutionStates& states() {
    return service<ExecutionStates>();
}

// The request ends with its thread.
struct StateBinding {
    DWORD thread = 0;
    ~StateBinding() {
        if (thread != 0) {
            states().forget(thread);
        }
    }
};
thread_local StateBinding binding;

std::vector<std::shared_ptr<user::Window>> topLevelWindows() {
    return user::windows().childrenOf(nullptr);
}

} // namespace

std::vector<Answer> powerBroadcast(WPARAM event, LPARAM data) {
    std::vector<Answer> answers;
    for (const auto& window : topLevelWindows()) {
        const LRESULT result = user::sendMessage(*window, WM_POWERBROADCAST, event, data);
        answers.push_back(Answer{window->handle(), result});
    }
    return answers;
}

std::vector<Answer> queryEndSession(LPARAM flags) {
    std::vector<Answer> answers;
    std::vector<std::shared_ptr<user::Window>> asked;
    bool ending = true;
    for (const auto& window : topLevelWindows()) {
        const LRESULT result = user::sendMessage(*window, WM_QUERYENDSESSION, 0, flags);
        answers.push_back(Answer{window->handle(), result});
        asked.push_back(window);
        if (result == FALSE) {
            ending = false;
            break;
        }
    }
    for (const auto& window : asked) {
        if (IsWindow(window->handle())) {
            user::sendMessage(*window, WM_ENDSESSION, ending ? TRUE : FALSE, flags);
        }
    }
    return answers;
}

DWORD executionState(DWORD threadId) {
    return states().get(threadId);
}

bool keepAwakeRequested() {
    const KeepAwake awake = states().combined();
    return awake.display || awake.system;
}

KeepAwake keepAwake() {
    return states().combined();
}

void setKeepAwakeListener(std::function<void(KeepAwake)> listener) {
    states().setListener(std::move(listener));
}

} // namespace platform::session

extern "C" PLATFORM_API EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags) {
    using namespace platform::session;
    if ((flags & ~kKnownFlags) != 0) {
        return 0;
    }
    const DWORD thread = GetCurrentThreadId();
    const DWORD previous = states().get(thread);
    if ((flags & ES_CONTINUOUS) != 0) {
        states().set(thread, flags);
        binding.thread = thread;
    }
    return previous;
}
