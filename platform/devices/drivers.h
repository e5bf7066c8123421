// Drivers loaded in this process, and the record of which device files are open with what
// access and sharing.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "win/ddk.h"

namespace platform::devices {

// One started driver. Calls into it hold the lock shared; stopping takes it exclusively, so
// the driver never stops under a call in flight nor gets one after it stopped.
class LoadedDriver {
  public:
    LoadedDriver(std::string service, HMODULE module, const DRIVER_DISPATCH* dispatch,
                 void* context);
    ~LoadedDriver();
    LoadedDriver(const LoadedDriver&) = delete;
    LoadedDriver& operator=(const LoadedDriver&) = delete;

    const std::string& service() const { return service_; }
    const DRIVER_DISPATCH* dispatch() const { return dispatch_; }
    void* context() const { return context_; }

    DWORD open(const std::string& path, DWORD access, void** file);
    void close(void* file);
    DWORD ioControl(void* file, DWORD code, const void* input, DWORD inputSize, void* output,
                    DWORD outputSize, DWORD* returned);

    unsigned openFiles() const { return openFiles_; }
    // Stops the driver and unloads its module, once.
    void shutdown();

  private:
    const std::string service_;
    const HMODULE module_;
    const DRIVER_DISPATCH* const dispatch_;
    void* const context_;
    std::shared_mutex mutex_;
    bool stopped_ = false;
    std::atomic<unsigned> openFiles_{0};
};

// Open device files by device, to apply the sharing rules.
class ShareTable {
  public:
    // Answers an id for the new open, or 0 when it conflicts with an open one.
    std::uint64_t claim(const std::string& device, DWORD access, DWORD shareMode);
    void release(std::uint64_t id);

  private:
    struct Open {
        std::string device;
        DWORD access;
        DWORD shareMode;
    };
    std::mutex mutex_;
    std::uint64_t next_ = 1;
    std::map<std::uint64_t, Open> opens_;
};

class Drivers {
  public:
    Drivers();
    ~Drivers();

    // The started driver of a service, loading it on first use; null with the last error set
    // when the service has no loadable driver.
    std::shared_ptr<LoadedDriver> get(const std::string& service);
    bool unload(const std::string& service);
    // Forgets every driver: the root changed, and with it the registry they were started on.
    void detachAll();
    // Stops every driver ever started (the process ends).
    void stopAll();

    const std::shared_ptr<ShareTable>& shares() const { return shares_; }

  private:
    std::shared_ptr<LoadedDriver> load(const std::string& service);

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<LoadedDriver>> loaded_; // by lower-case service
    std::vector<std::weak_ptr<LoadedDriver>> everStarted_;
    std::shared_ptr<ShareTable> shares_ = std::make_shared<ShareTable>();
};

Drivers& drivers();

} // namespace platform::devices
