// CreateFileA on a device path opens a file of the device's driver; DeviceIoControl hands the
// driver a request; CloseHandle closes the file.
#include <cstring>
#include <vector>

#include "devices/device_registry.h"
#include "devices/drivers.h"
#include "kernel/handles.h"
#include "win/devices.h"

namespace platform::devices {
namespace {

class DeviceFile final : public KernelObject {
  public:
    DeviceFile(std::shared_ptr<LoadedDriver> driver, void* file, std::shared_ptr<ShareTable> shares,
               std::uint64_t shareId)
        : driver_(std::move(driver)), file_(file), shares_(std::move(shares)), shareId_(shareId) {}
    ~DeviceFile() override {
        driver_->close(file_);
        shares_->release(shareId_);
    }
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;

    DWORD ioControl(DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                    DWORD* returned) {
        return driver_->ioControl(file_, code, input, inputSize, output, outputSize, returned);
    }

  private:
    std::shared_ptr<LoadedDriver> driver_;
    void* file_;
    std::shared_ptr<ShareTable> shares_;
    std::uint64_t shareId_;
};

HANDLE fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace
} // namespace platform::devices

extern "C" {

PLATFORM_API HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode,
                                LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                                HANDLE templateFile) {
    using namespace platform::devices;
    if (fileName == nullptr || templateFile != nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    // Only devices are files here: every other name is one that does not exist.
    const std::string path = fileName;
    if (!isDevicePath(path)) {
        return fail(ERROR_FILE_NOT_FOUND);
    }
    auto entry = findInterface(path);
    if (!entry || !entry->present) {
        return fail(ERROR_FILE_NOT_FOUND);
    }
    if (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    auto driver = drivers().get(entry->service);
    if (!driver) {
        return fail(GetLastError());
    }
    // Two interfaces of one device are one device to share.
    const std::string device =
        entry->service + "|" +
        (entry->deviceInstance.empty() ? entry->path : entry->deviceInstance);
    const auto& shares = drivers().shares();
    const std::uint64_t shareId = shares->claim(device, access, shareMode);
    if (shareId == 0) {
        return fail(ERROR_SHARING_VIOLATION);
    }
    void* file = nullptr;
    const DWORD error = driver->open(entry->path, access, &file);
    if (error != ERROR_SUCCESS) {
        shares->release(shareId);
        return fail(error);
    }
    SetLastError(ERROR_SUCCESS);
    return platform::handles().insert(
        std::make_shared<DeviceFile>(std::move(driver), file, shares, shareId));
}

PLATFORM_API BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer,
                                  DWORD inBufferSize, LPVOID outBuffer, DWORD outBufferSize,
                                  LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
    using namespace platform::devices;
    auto file = platform::lookup<DeviceFile>(device);
    if (!file) {
        return FALSE;
    }
    // Synchronous requests only; buffers must be there when sizes say so.
    if (overlapped != nullptr || (inBuffer == nullptr && inBufferSize != 0) ||
        (outBuffer == nullptr && outBufferSize != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Buffered transfer: the driver works on the layer's copies, so a failed request leaves
    // the caller's output untouched and input and output may be the caller's same memory.
    std::vector<std::uint8_t> input(inBufferSize);
    if (inBufferSize != 0) {
        std::memcpy(input.data(), inBuffer, inBufferSize);
    }
    std::vector<std::uint8_t> output(outBufferSize, 0);
    DWORD returned = 0;
    const DWORD error =
        file->ioControl(ioControlCode, input.empty() ? nullptr : input.data(), inBufferSize,
                        output.empty() ? nullptr : output.data(), outBufferSize, &returned);
    if (error != ERROR_SUCCESS) {
        if (bytesReturned != nullptr) {
            *bytesReturned = 0;
        }
        SetLastError(error);
        return FALSE;
    }
    returned = std::min(returned, outBufferSize);
    if (returned != 0) {
        std::memcpy(outBuffer, output.data(), returned);
    }
    if (bytesReturned != nullptr) {
        *bytesReturned = returned;
    }
    return TRUE;
}
}
