/*
 * Implements LoadLibraryA, GetProcAddress, FreeLibrary and GetModuleFileNameA on top of dlopen.
 * The Modules service maps made-up handles to a path, a native handle and a reference count. The
 * handles are spaced 0x10000 apart and start at 0x10010000. Loading the same path again only
 * counts up, and the library is closed when the count falls to zero. LoadLibraryA accepts only
 * absolute paths and turns them into canonical form, so aliases share one entry. It refuses files
 * that fail the trust check.
 */
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "kernel/instance.h"
#include "platform/trust.h"
#include "win/kernel.h"

namespace platform {
namespace {

// Loaded modules by path; handle values look like image bases and fit in 32 bits.
class Modules {
  public:
    HMODULE load(const std::string& path) {
        std::lock_guard lock(mutex_);
        // Paths are compared as plain strings, which is why LoadLibraryA passes canonical ones.
        for (auto& [handle, module] : modules_) {
            if (module.path == path) {
                ++module.references;
                return handle;
            }
        }
        // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here
        // rather than at a later call; RTLD_LOCAL keeps its symbols out of lookups for libraries
        // loaded later.
        void* native = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (native == nullptr) {
            return nullptr;
        }
        // The first handle is 0x10010000 and the next 0x10020000; values are not reused after
        // FreeLibrary.
        nextBase_ += 0x10000;
        auto handle = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(nextBase_));
        modules_[handle] = {path, native, 1};
        return handle;
    }

    void* symbol(HMODULE handle, const char* name) {
        std::lock_guard lock(mutex_);
        auto it = modules_.find(handle);
        // Null covers both an unknown handle and a missing symbol.
        return it == modules_.end() ? nullptr : ::dlsym(it->second.native, name);
    }

    bool known(HMODULE handle) {
        std::lock_guard lock(mutex_);
        return modules_.count(handle) != 0;
    }

    std::string path(HMODULE handle) {
        std::lock_guard lock(mutex_);
        auto it = modules_.find(handle);
        return it == modules_.end() ? std::string() : it->second.path;
    }

    bool release(HMODULE handle) {
        void* native = nullptr;
        {
            std::lock_guard lock(mutex_);
            auto it = modules_.find(handle);
            if (it == modules_.end()) {
                return false;
            }
            // Each FreeLibrary counts down; only the last one closes the library.
            if (--it->second.references > 0) {
                return true;
            }
            native = it->second.native;
            modules_.erase(it);
        }
        ::dlclose(native);
        return true;
    }

  private:
    struct Module {
        std::string path;
        void* native;
        unsigned references;
    };
    std::mutex mutex_;
    std::map<HMODULE, Module> modules_;
    std::uint32_t nextBase_ = 0x10000000;
};

Modules& modules() {
    return service<Modules>();
}

} // namespace
} // namespace platform

extern "C" {

PLATFORM_API HMODULE LoadLibraryA(LPCSTR fileName) {
    // Only full paths load: a library is never looked for by its bare file name.
    if (fileName == nullptr || fileName[0] != '/') {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::error_code error;
    // canonical fails when the file does not exist, so a missing library is reported as not found.
    const auto canonical = std::filesystem::canonical(fileName, error);
    if (error) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Library paths come from the registry: a library someone else could have put or changed
    // there would run with this process's rights.
    if (const std::string problem =
            platform::trustProblem(canonical, platform::Trust::OwnerOrSystem);
        !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // A dlopen failure, such as a file that is not a loadable library, is reported as
    // ERROR_BAD_FORMAT.
    HMODULE module = platform::modules().load(canonical.string());
    if (module == nullptr) {
        SetLastError(ERROR_BAD_FORMAT);
    }
    return module;
}

PLATFORM_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    // Tested first so that an unknown handle gives ERROR_INVALID_HANDLE rather than
    // ERROR_PROC_NOT_FOUND.
    if (!platform::modules().known(module) || procName == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* symbol = platform::modules().symbol(module, procName);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    FARPROC proc;
    static_assert(sizeof proc == sizeof symbol);
    // The data pointer becomes a function pointer by copying its bytes; the assertion makes sure
    // both have the same size.
    std::memcpy(&proc, &symbol, sizeof proc);
    return proc;
}

PLATFORM_API BOOL FreeLibrary(HMODULE module) {
    if (!platform::modules().release(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

PLATFORM_API DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path;
    // Null means the running executable, read from /proc/self/exe; if that read fails the path
    // stays empty and ERROR_INVALID_HANDLE is set.
    if (module == nullptr) {
        std::error_code error;
        path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    } else {
        path = platform::modules().path(module);
    }
    if (path.empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (size == 0 || fileName == nullptr) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // As on Windows: truncated and terminated when too long, with the buffer size answered.
    const std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(fileName, path.data(), n);
    fileName[n] = '\0';
    if (n < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(n);
}
}
