/*
 * Wires one driver instance together. The model gets a tick source, a way to reference caller
 * events, and a hook that feeds changed settings to the writer. The writer stores them only while
 * the platform root is the one the driver started on. Open files get increasing owner ids;
 * ioControl resolves the owner under filesMutex_, runs the request on the model outside the lock,
 * then checks readiness. Control-channel lines go first to the camera commands and otherwise to
 * the model's control commands.
 */
#include "driver/driver.h"

#include <span>

#include "driver/camera_commands.h"
#include "driver/control_commands.h"
#include "driver/platform_event.h"
#include "glimmercam/protocol.h"
#include "platform/debug.h"
#include "platform/root.h"
#include "win/kernel.h"

namespace glimmercam {

std::filesystem::path Driver::controlSocketOf(const std::filesystem::path& root) {
    return root / kControlFolder / kControlSocket;
}

// The member order matters: store_ and writer_ are declared before model_, so store_.load() and
// the change hook can be used while model_ is built.
Driver::Driver(std::string service)
    : service_(std::move(service)), root_(platform::rootDirectory()),
      writer_([this](const PictureSettings& settings) { store(settings); }),
      model_(store_.load(),
             DeviceModel::Hooks{[] { return static_cast<std::uint32_t>(GetTickCount()); },
                                referencePlatformEvent,
                                [this](const PictureSettings& s) { writer_.changed(s); }}) {
    hardware_ = std::make_unique<CameraHardware>(model_, store_);
    // Not ready during the power-up; the first request that finds the camera past it says so,
    // and the program's direction check at start is such a request.
    markInitialized(false);
    VISTREL_MARK("camera powering up for %u ms", model_.busyForMs());
    // If the model is already past its power-up, readiness is marked here at once.
    noteReadiness();
    // privateDirectory creates the folder, readable by the owner only.
    const auto folder = platform::privateDirectory(kControlFolder);
    // Created last because its thread may run the handler, which uses hardware_ and model_, as
    // soon as the channel exists.
    channel_ =
        std::make_unique<ControlChannel>(folder / kControlSocket, [this](const std::string& line) {
            if (auto reply = runCameraCommand(*hardware_, line)) {
                return *reply;
            }
            return runControlCommand(model_, line);
        });
}

// The channel goes first so that no command runs against hardware being destroyed; pending
// settings are then written, and Initialized is cleared last.
Driver::~Driver() {
    channel_.reset();
    hardware_.reset();
    flushSettings();
    markInitialized(false);
}

void Driver::store(const PictureSettings& settings) {
    // After the platform root changed, the registry this driver was started on is gone: its
    // values must not land in the new one.
    if (platform::rootDirectory() != root_) {
        return;
    }
    store_.save(settings);
}

void Driver::markInitialized(bool ready) {
    if (platform::rootDirectory() == root_) {
        store_.markInitialized(ready);
    }
}

// The load skips the exchange once ready. The exchange lets only one of several racing callers
// mark the camera and log it.
void Driver::noteReadiness() {
    if (!ready_.load() && model_.busyForMs() == 0 && !ready_.exchange(true)) {
        markInitialized(true);
        VISTREL_MARK("camera ready");
    }
}

void Driver::flushSettings() {
    writer_.flush();
}

std::filesystem::path Driver::controlSocket() const {
    return channel_ && channel_->listening() ? channel_->path() : std::filesystem::path();
}

// Owner ids start at 1; the File's address is the handle given to the caller, and the map keyed by
// it owns the File.
DWORD Driver::open(const char*, DWORD, void** file) {
    std::lock_guard lock(filesMutex_);
    auto entry = std::make_unique<File>(File{nextFile_++});
    *file = entry.get();
    files_.emplace(entry.get(), std::move(entry));
    return ERROR_SUCCESS;
}

// An unknown handle is ignored. closeOwner runs after the lock is released, so model work never
// holds filesMutex_.
void Driver::close(void* file) {
    std::unique_ptr<File> entry;
    {
        std::lock_guard lock(filesMutex_);
        auto it = files_.find(static_cast<const File*>(file));
        if (it == files_.end()) {
            return;
        }
        entry = std::move(it->second);
        files_.erase(it);
    }
    model_.closeOwner(entry->id);
}

// Only the owner id is read under the lock, so requests from different files can run on the model
// at the same time.
DWORD Driver::ioControl(void* file, DWORD code, const void* input, DWORD inputSize, void* output,
                        DWORD outputSize, DWORD* returned) {
    std::uint64_t owner = 0;
    {
        std::lock_guard lock(filesMutex_);
        auto it = files_.find(static_cast<const File*>(file));
        if (it == files_.end()) {
            return ERROR_INVALID_HANDLE;
        }
        owner = it->second->id;
    }
    const Reply reply =
        model_.request(owner, code, std::span(static_cast<const std::uint8_t*>(input), inputSize),
                       std::span(static_cast<std::uint8_t*>(output), outputSize));
    noteReadiness();
    *returned = reply.returned;
    return reply.error;
}

} // namespace glimmercam
