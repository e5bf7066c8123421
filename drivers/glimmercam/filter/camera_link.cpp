/*
 * Attaches lazily: the constructor tries once, and registers and live retry while no driver is
 * held. Attaching opens the video device, then finds the driver instance. Both must succeed before
 * either is kept.
 */
#include "filter/camera_link.h"

#include "driver/driver.h"
#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "platform/drivers.h"
#include "win/devices.h"
#include "win/kernel.h"

namespace glimmercam::filter {

CameraLink::CameraLink() {
    std::lock_guard lock(mutex_);
    attach();
}

CameraLink::~CameraLink() {
    stopStreaming();
    if (device_ != nullptr) {
        CloseHandle(device_);
    }
}

bool CameraLink::attach() {
    if (driver_ != nullptr) {
        return true;
    }
    // Access 0: an open that takes no part in sharing, yet holds the driver.
    HANDLE device = CreateFileA(kVideoDevicePath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        return false;
    }
    void* context = platform::driverContext(kServiceName, dispatchTable());
    if (context == nullptr) {
        // Without a driver the device is let go, so a later attach starts afresh.
        CloseHandle(device);
        return false;
    }
    device_ = device;
    driver_ = static_cast<Driver*>(context);
    return true;
}

std::optional<CameraLink::Registers> CameraLink::registers() {
    Driver* driver = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!attach()) {
            return std::nullopt;
        }
        // Only the pointer is copied under the link's lock; the model is read after the lock is
        // released.
        driver = driver_;
    }
    const DeviceStatus status = driver->model().status();
    Registers out;
    for (std::uint8_t reg = 0; reg < 8; ++reg) {
        const auto it = status.registers.find(reg);
        // Registers that the status lacks read as 0.
        out.values[reg] = it != status.registers.end() ? it->second : 0;
    }
    out.powered = status.power == kPowerOn;
    out.sceneHeld = status.sceneHeld;
    return out;
}

std::shared_ptr<v4l2::V4l2Camera> CameraLink::live() {
    std::lock_guard lock(mutex_);
    return attach() ? driver_->hardware().live() : nullptr;
}

void CameraLink::stopStreaming() {
    // live may attach first; with no real camera, nothing is stopped.
    if (auto camera = live()) {
        camera->stopStreaming();
    }
}

} // namespace glimmercam::filter
