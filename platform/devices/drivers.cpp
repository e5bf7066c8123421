#include "devices/drivers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "devices/device_registry.h"
#include "kernel/instance.h"
#include "platform/drivers.h"
#include "platform/root.h"
#include "win/devices.h"
#include "win/kernel.h"

namespace platform::devices {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void onRootChanged() {
    drivers().detachAll();
}

void onExit() {
    drivers().stopAll();
}

} // namespace

LoadedDriver::LoadedDriver(std::string service, HMODULE module, const DRIVER_DISPATCH* dispatch,
                           void* context)
    : service_(std::move(service)), module_(module), dispatch_(dispatch), context_(context) {}

LoadedDriver::~LoadedDriver() {
    shutdown();
}

void LoadedDriver::shutdown() {
    std::unique_lock lock(mutex_);
    if (stopped_) {
        return;
    }
    stopped_ = true;
    dispatch_->Stop(context_);
    FreeLibrary(module_);
}

DWORD LoadedDriver::open(const std::string& path, DWORD access, void** file) {
    std::shared_lock lock(mutex_);
    if (stopped_) {
        return ERROR_FILE_NOT_FOUND;
    }
    const DWORD error = dispatch_->Open(context_, path.c_str(), access, file);
    if (error == ERROR_SUCCESS) {
        ++openFiles_;
    }
    return error;
}

void LoadedDriver::close(void* file) {
    std::shared_lock lock(mutex_);
    if (stopped_) {
        return; // the driver's files went with it
    }
    dispatch_->Close(context_, file);
    --openFiles_;
}

DWORD LoadedDriver::ioControl(void* file, DWORD code, const void* input, DWORD inputSize,
                              void* output, DWORD outputSize, DWORD* returned) {
    std::shared_lock lock(mutex_);
    if (stopped_) {
        return ERROR_NOT_READY;
    }
    return dispatch_->IoControl(context_, file, code, input, inputSize, output, outputSize,
                                returned);
}

std::uint64_t ShareTable::claim(const std::string& device, DWORD access, DWORD shareMode) {
    std::lock_guard lock(mutex_);
    const auto conflicts = [](DWORD access, DWORD shareMode) {
        return ((access & GENERIC_READ) != 0 && (shareMode & FILE_SHARE_READ) == 0) ||
               ((access & GENERIC_WRITE) != 0 && (shareMode & FILE_SHARE_WRITE) == 0);
    };
    // An open that neither reads nor writes takes no part in sharing, as on Windows.
    const bool shares = (access & (GENERIC_READ | GENERIC_WRITE)) != 0;
    for (const auto& [id, open] : opens_) {
        if (!shares) {
            break;
        }
        if (open.device != device || (open.access & (GENERIC_READ | GENERIC_WRITE)) == 0) {
            continue;
        }
        // Each side must allow what the other does.
        if (conflicts(access, open.shareMode) || conflicts(open.access, shareMode)) {
            return 0;
        }
    }
    const std::uint64_t id = next_++;
    opens_[id] = {device, access, shareMode};
    return id;
}

void ShareTable::release(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    opens_.erase(id);
}

Drivers::Drivers() {
    // Drivers stop at exit while every other service still stands: the handler runs before
    // the platform instance ends, which was made before this. The constructor runs under the
    // instance's lock, so it calls nothing that takes another service's lock.
    std::atexit(&onExit);
    onRootChange(&onRootChanged);
}

Drivers::~Drivers() {
    stopAll();
}

void Drivers::stopAll() {
    // Files may still be open in the handle table, which ends after this: their drivers stop
    // now and the files' later closing finds them stopped.
    std::vector<std::weak_ptr<LoadedDriver>> started;
    {
        std::lock_guard lock(mutex_);
        loaded_.clear();
        started.swap(everStarted_);
    }
    for (auto& weak : started) {
        if (auto driver = weak.lock()) {
            driver->shutdown();
        }
    }
}

std::shared_ptr<LoadedDriver> Drivers::load(const std::string& service) {
    auto image = driverImagePath(service);
    if (!image) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    HMODULE module = LoadLibraryA(image->c_str());
    if (module == nullptr) {
        return nullptr; // LoadLibraryA said why
    }
    auto entry = reinterpret_cast<PDRIVER_ENTRY>(GetProcAddress(module, DRIVER_ENTRY_NAME));
    const DRIVER_DISPATCH* dispatch = entry != nullptr ? entry() : nullptr;
    if (dispatch == nullptr || dispatch->Size != sizeof(DRIVER_DISPATCH)) {
        FreeLibrary(module);
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    void* context = dispatch->Start(service.c_str());
    if (context == nullptr) {
        FreeLibrary(module);
        SetLastError(ERROR_NOT_READY);
        return nullptr;
    }
    return std::make_shared<LoadedDriver>(service, module, dispatch, context);
}

std::shared_ptr<LoadedDriver> Drivers::get(const std::string& service) {
    std::lock_guard lock(mutex_);
    const std::string key = lower(service);
    if (auto it = loaded_.find(key); it != loaded_.end()) {
        return it->second;
    }
    auto driver = load(service);
    if (driver) {
        loaded_[key] = driver;
        std::erase_if(everStarted_, [](const auto& weak) { return weak.expired(); });
        everStarted_.push_back(driver);
    }
    return driver;
}

bool Drivers::unload(const std::string& service) {
    std::shared_ptr<LoadedDriver> driver;
    {
        std::lock_guard lock(mutex_);
        auto it = loaded_.find(lower(service));
        if (it == loaded_.end() || it->second->openFiles() != 0) {
            return false;
        }
        driver = std::move(it->second);
        loaded_.erase(it);
    }
    driver->shutdown();
    return true;
}

void Drivers::detachAll() {
    std::map<std::string, std::shared_ptr<LoadedDriver>> detached;
    {
        std::lock_guard lock(mutex_);
        detached.swap(loaded_);
    }
    for (auto& [name, driver] : detached) {
        // A driver with open files stops when the last of them closes.
        if (driver->openFiles() == 0) {
            driver->shutdown();
        }
    }
}

Drivers& drivers() {
    return service<Drivers>();
}

} // namespace platform::devices

namespace platform {

void* driverContext(const std::string& service, const DRIVER_DISPATCH* dispatch) {
    auto driver = devices::drivers().get(service);
    if (!driver || driver->dispatch() != dispatch) {
        return nullptr;
    }
    return driver->context();
}

bool unloadDriver(const std::string& service) {
    return devices::drivers().unload(service);
}

} // namespace platform
