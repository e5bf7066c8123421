// Counts of live objects and server locks per COM module.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kernel/instance.h"
#include "media/platform_module.h"
#include "platform/media/test_hooks.h"

namespace platform {
namespace {

class ModuleCounts {
  public:
    std::atomic<long>& of(const char* module) {
        std::lock_guard lock(mutex_);
        auto& slot = counts_[module];
        if (!slot) {
            slot = std::make_unique<std::atomic<long>>(0);
        }
        return *slot;
    }

  private:
    std::mutex mutex_;
    // Entries never go away, so a module may keep the reference it was given.
    std::map<std::string, std::unique_ptr<std::atomic<long>>> counts_;
};

} // namespace

std::atomic<long>& comModuleCount(const char* module) {
    return service<ModuleCounts>().of(module);
}

namespace media {

long liveObjects() {
    return comModuleCount(PlatformModule::name).load();
}

} // namespace media
} // namespace platform
