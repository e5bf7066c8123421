/*
 * Gives tests direct hooks into the camera driver running in this process. Each call finds the
 * driver instance again, then acts on its device model, its hardware or the driver itself. Calls
 * throw when no driver instance can be had.
 */
#include "glimmercam/test_interface.h"

#include <stdexcept>

#include "driver/camera_commands.h"
#include "driver/control_commands.h"
#include "driver/driver.h"
#include "glimmercam/protocol.h"
#include "platform/drivers.h"

namespace glimmercam::test {
namespace {

Driver& driver() {
    // Looks up the instance for the service name with this dispatch table; null means none was
    // found.
    void* context = platform::driverContext(kServiceName, dispatchTable());
    if (context == nullptr) {
        throw std::runtime_error("the camera driver cannot start: is the camera installed?");
    }
    return *static_cast<Driver*>(context);
}

DeviceModel& model() {
    return driver().model();
}

} // namespace

std::string controlCommand(const std::string& line) {
    Driver& d = driver();
    // A camera command wins when it gives a reply; any other line goes to the model's control
    // commands.
    if (auto reply = runCameraCommand(d.hardware(), line)) {
        return *reply;
    }
    return runControlCommand(d.model(), line);
}

void rescanCameras() {
    driver().hardware().rescan();
}

void pressShutter(std::uint32_t value) {
    model().pressShutter(value);
}

std::uint8_t turn(std::optional<std::uint8_t> direction) {
    return model().turn(direction).facing;
}

void setPower(bool on) {
    model().setPower(on);
}

void settle() {
    model().settle();
    // The driver's readiness note comes after the settle, so it sees the settled model.
    driver().noteReadiness();
}

void holdScene(bool held) {
    model().holdScene(held);
}

void busyForReads(unsigned reads) {
    model().busyForReads(reads);
}

void refuseCode(std::uint32_t code, unsigned times, std::uint32_t error) {
    model().refuseCode(code, times, error);
}

void refuseCommand(std::uint8_t command, unsigned times, std::uint32_t error) {
    model().refuseCommand(command, times, error);
}

void answerWrites(std::uint8_t reply, unsigned times) {
    model().answerWrites(reply, times);
}

void clearFaults() {
    model().clearFaults();
}

std::uint8_t getRegister(std::uint8_t reg) {
    return model().registerValue(reg);
}

void setRegister(std::uint8_t reg, std::uint8_t value) {
    model().setRegister(reg, value);
}

DeviceStatus status() {
    return model().status();
}

std::size_t pendingNotifications(std::uint32_t window) {
    return model().pendingNotifications(window);
}

std::vector<RequestRecord> requests() {
    return model().log();
}

void clearRequests() {
    model().clearLog();
}

void flushSettings() {
    driver().flushSettings();
}

bool unload() {
    // Unloads by service name alone, without looking up the driver first.
    return platform::unloadDriver(kServiceName);
}

std::filesystem::path controlSocket() {
    return driver().controlSocket();
}

} // namespace glimmercam::test
