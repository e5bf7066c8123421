#include "platform/root.h"

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include "kernel/instance.h"

namespace platform {
namespace {

struct RootState {
    std::mutex mutex;
    std::filesystem::path root;
    std::vector<RootChangeHook> hooks;
};

std::filesystem::path defaultRoot() {
    if (const char* root = std::getenv("VISTREL_ROOT"); root != nullptr && *root != '\0') {
        return root;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::filesystem::path(data) / "vistrel";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "/tmp") / ".local/share/vistrel";
}

} // namespace

std::filesystem::path rootDirectory() {
    auto& state = service<RootState>();
    std::lock_guard lock(state.mutex);
    if (state.root.empty()) {
        state.root = defaultRoot();
        std::error_code ignored;
        std::filesystem::create_directories(state.root, ignored);
    }
    return state.root;
}

void setRootDirectory(const std::filesystem::path& root) {
    auto& state = service<RootState>();
    std::vector<RootChangeHook> hooks;
    {
        std::lock_guard lock(state.mutex);
        state.root = root;
        hooks = state.hooks;
    }
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
    for (auto hook : hooks) {
        hook();
    }
}

std::filesystem::path privateDirectory(const std::string& name) {
    auto dir = rootDirectory() / name;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    ::chmod(dir.c_str(), 0700);
    return dir;
}

void onRootChange(RootChangeHook hook) {
    auto& state = service<RootState>();
    std::lock_guard lock(state.mutex);
    state.hooks.push_back(hook);
}

} // namespace platform
