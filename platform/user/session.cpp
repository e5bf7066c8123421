// Power and session notices, and the keep-awake request. Where the desktop offers logind, its
// PrepareForSleep and session signals would be turned into these same calls; this machine has
// no system bus, so they come only from tests. The keep-awake request is remembered per thread
// and readable; no inhibitor is taken, as no desktop here offers one.
#include "platform/session.h"

#include <map>
#include <mutex>

#include "kernel/instance.h"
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
        std::lock_guard lock(mutex_);
        states_[thread] = state;
    }
    void forget(DWORD thread) {
        std::lock_guard lock(mutex_);
        states_.erase(thread);
    }
    bool anyAwake() {
        std::lock_guard lock(mutex_);
        for (const auto& [thread, state] : states_) {
            if ((state & (ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED)) != 0) {
                return true;
            }
        }
        return false;
    }

  private:
    std::mutex mutex_;
    std::map<DWORD, DWORD> states_;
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
    return states().anyAwake();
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
