/*
 * Chooses and creates the private root folder under which the platform keeps its data. The root is
 * settled on first use from VISTREL_ROOT, then XDG_DATA_HOME/vistrel, then HOME or the password
 * database's home followed by .local/share/vistrel. An empty result leaves the root empty and
 * creates nothing. setRootDirectory replaces the root and then runs every hook registered with
 * onRootChange. Folders are made owner-only through createPrivateFolders.
 */
#include "platform/root.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kernel/instance.h"

namespace platform {
namespace {

struct RootState {
    std::mutex mutex;
    std::filesystem::path root;
    std::vector<RootChangeHook> hooks;
};

// The home folder the password database gives this user; empty when it gives none. Never a
// shared folder such as /tmp, where another user could make the root first.
std::filesystem::path homeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when there is no fixed limit; 16384 bytes is then the first size, doubled
    // on each ERANGE.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return {};
    }
    return found->pw_dir;
}

std::filesystem::path defaultRoot() {
    if (const char* root = std::getenv("VISTREL_ROOT"); root != nullptr && *root != '\0') {
        return root;
    }
    // Only absolute values are taken, for XDG_DATA_HOME and for HOME alike; a relative one is
    // skipped.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::filesystem::path(data) / "vistrel";
    }
    std::filesystem::path home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && *variable == '/') {
        home = variable;
    } else {
        home = homeFromPasswordDatabase();
    }
    return home.empty() ? home : home / ".local/share/vistrel";
}

} // namespace

std::filesystem::path rootDirectory() {
    auto& state = service<RootState>();
    std::lock_guard lock(state.mutex);
    // An empty root counts as not chosen yet, so when no home is found, the lookup repeats on
    // every call.
    if (state.root.empty()) {
        state.root = defaultRoot();
        if (!state.root.empty()) {
            createPrivateFolders(state.root);
        }
    }
    return state.root;
}

void setRootDirectory(const std::filesystem::path& root) {
    auto& state = service<RootState>();
    std::vector<RootChangeHook> hooks;
    {
        std::lock_guard lock(state.mutex);
        state.root = root;
        // The hooks are copied and run after the lock is released, so a hook may call
        // rootDirectory without deadlocking on this non-recursive mutex.
        hooks = state.hooks;
    }
    createPrivateFolders(root);
    for (auto hook : hooks) {
        hook();
    }
}

std::filesystem::path privateDirectory(const std::string& name) {
    auto dir = rootDirectory() / name;
    createPrivateFolders(dir);
    ::chmod(dir.c_str(), 0700);
    return dir;
}

void onRootChange(RootChangeHook hook) {
    auto& state = service<RootState>();
    std::lock_guard lock(state.mutex);
    // Hooks are never removed, and one added twice runs twice.
    state.hooks.push_back(hook);
}

} // namespace platform
