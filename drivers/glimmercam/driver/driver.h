// One started instance of the camera driver in a process: the camera model with the settings
// it keeps in the registry, the writer that stores them, the open files and the control
// channel.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "driver/camera_hardware.h"
#include "driver/control_channel.h"
#include "driver/settings_store.h"
#include "driver/settings_writer.h"
#include "model/device_model.h"
#include "win/ddk.h"

namespace glimmercam {

class Driver {
  public:
    explicit Driver(std::string service);
    // Closes the control channel and writes the settings still pending.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    DWORD open(const char* devicePath, DWORD access, void** file);
    void close(void* file);
    DWORD ioControl(void* file, DWORD code, const void* input, DWORD inputSize, void* output,
                    DWORD outputSize, DWORD* returned);

    DeviceModel& model() { return model_; }
    CameraHardware& hardware() { return *hardware_; }
    void flushSettings();
    // Says "Initialized" = 1 the first time the camera is found past its power-up.
    void noteReadiness();
    std::filesystem::path controlSocket() const;

    // Where the control channel of the camera of a platform root listens.
    static std::filesystem::path controlSocketOf(const std::filesystem::path& root);

  private:
    struct File {
        std::uint64_t id;
    };
    void store(const PictureSettings& settings);
    void markInitialized(bool ready);

    const std::string service_;
    const std::filesystem::path root_;
    SettingsStore store_;
    SettingsWriter writer_;
    DeviceModel model_;
    std::mutex filesMutex_;
    std::uint64_t nextFile_ = 1;
    std::map<const File*, std::unique_ptr<File>> files_;
    std::unique_ptr<CameraHardware> hardware_;
    std::unique_ptr<ControlChannel> channel_;
    std::atomic<bool> ready_{false};
};

// The driver's dispatch table, which DriverEntry answers.
const DRIVER_DISPATCH* dispatchTable();

} // namespace glimmercam
