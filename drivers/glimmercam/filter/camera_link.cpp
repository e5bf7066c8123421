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
    if (device_ != nullptr) {
        CloseHandle(device_);
    }
}

bool CameraLink::attach() {
    if (model_ != nullptr) {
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
        CloseHandle(device);
        return false;
    }
    device_ = device;
    model_ = &static_cast<Driver*>(context)->model();
    return true;
}

std::optional<CameraState> CameraLink::read() {
    DeviceModel* model = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!attach()) {
            return std::nullopt;
        }
        model = model_;
    }
    const DeviceStatus status = model->status();
    std::uint8_t registers[8] = {};
    for (std::uint8_t reg = 0; reg < 8; ++reg) {
        const auto it = status.registers.find(reg);
        registers[reg] = it != status.registers.end() ? it->second : 0;
    }
    return CameraState{CameraSettings::fromRegisters(registers, status.power == kPowerOn),
                       status.sceneHeld};
}

} // namespace glimmercam::filter
