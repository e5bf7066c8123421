// RegisterWindowMessageA: one number per name (any case) for the whole process, from 0xC000.
#include <map>
#include <mutex>
#include <string>

#include "kernel/instance.h"
#include "user/names.h"
#include "win/kernel.h"
#include "win/user.h"

namespace platform::user {
namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kLastRegistered = 0xFFFF;
constexpr std::size_t kMaxNameLength = 255;

class RegisteredMessages {
  public:
    UINT registerName(const char* name) {
        std::string key = foldedName(name);
        std::lock_guard lock(mutex_);
        if (auto it = numbers_.find(key); it != numbers_.end()) {
            return it->second;
        }
        if (next_ > kLastRegistered) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        const UINT number = next_++;
        numbers_.emplace(std::move(key), number);
        return number;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, UINT> numbers_;
    UINT next_ = kFirstRegistered;
};

} // namespace
} // namespace platform::user

extern "C" PLATFORM_API UINT RegisterWindowMessageA(LPCSTR name) {
    if (name == nullptr || *name == '\0' ||
        std::char_traits<char>::length(name) > platform::user::kMaxNameLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return platform::service<platform::user::RegisteredMessages>().registerName(name);
}
