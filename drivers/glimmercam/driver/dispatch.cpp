// The entry point through which the device layer loads the camera driver.
#include <memory>
#include <new>

#include "driver/driver.h"

namespace glimmercam {
namespace {

// A null service name becomes an empty one. A construction failure returns null instead of letting
// the exception cross the C boundary.
PVOID start(LPCSTR serviceName) {
    try {
        // Owned by the device layer until it calls stop.
        return std::make_unique<Driver>(serviceName != nullptr ? serviceName : "").release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The unique_ptr takes the pointer back, and the Driver's destructor runs as it leaves scope.
void stop(PVOID context) {
    std::unique_ptr<Driver> driver(static_cast<Driver*>(context));
}

DWORD open(PVOID context, LPCSTR devicePath, DWORD access, PVOID* file) {
    return static_cast<Driver*>(context)->open(devicePath, access, file);
}

void close(PVOID context, PVOID file) {
    static_cast<Driver*>(context)->close(file);
}

DWORD ioControl(PVOID context, PVOID file, DWORD code, LPCVOID input, DWORD inputSize,
                LPVOID output, DWORD outputSize, LPDWORD returned) {
    return static_cast<Driver*>(context)->ioControl(file, code, input, inputSize, output,
                                                    outputSize, returned);
}

constexpr DRIVER_DISPATCH kDispatch = {
    sizeof(DRIVER_DISPATCH), start, stop, open, close, ioControl};

} // namespace

const DRIVER_DISPATCH* dispatchTable() {
    return &kDispatch;
}

} // namespace glimmercam

// extern "C" and default visibility export DriverEntry under its plain, unmangled name.
extern "C" __attribute__((visibility("default"))) const DRIVER_DISPATCH* DriverEntry() {
    return glimmercam::dispatchTable();
}
