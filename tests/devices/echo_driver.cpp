/*
 * A test driver handed to the device layer as a dispatch table. start and stop count the driver's
 * lifetime, open allocates a File remembering the path it was opened on, and close frees it.
 * ioControl answers three request codes: copy input to output, return the file's path, and fail
 * with a chosen error. Every callback updates the one echoDriverStats object, so counts add up
 * across loads and tests.
 */
#include "echo_driver.h"

#include <cstring>
#include <memory>
#include <string>

#include "win/ddk.h"

namespace {

// Allocated by open and passed back as the opaque file pointer until close deletes it.
struct File {
    std::string path;
};

PVOID start(LPCSTR) {
    ++echoDriverStats().starts;
    // Any non-null context will do: the driver keeps its state in its files.
    return &echoDriverStats();
}

void stop(PVOID) {
    ++echoDriverStats().stops;
}

DWORD open(PVOID, LPCSTR path, DWORD, PVOID* file) {
    // The refusal comes before counting and allocating, so a refused open leaves no File behind.
    if (std::strstr(path, "refuse") != nullptr) {
        return ERROR_ACCESS_DENIED;
    }
    ++echoDriverStats().opens;
    *file = std::make_unique<File>(File{path}).release();
    return ERROR_SUCCESS;
}

void close(PVOID, PVOID file) {
    ++echoDriverStats().closes;
    // Takes back ownership released in open and deletes the File at the end of scope.
    std::unique_ptr<File> owned(static_cast<File*>(file));
}

DWORD ioControl(PVOID, PVOID file, DWORD code, LPCVOID input, DWORD inputSize, LPVOID output,
                DWORD outputSize, LPDWORD returned) {
    switch (code) {
    case kEchoBytes: {
        // Copies the smaller size, for example 6 in and 4 out gives 4. Skipping memcpy when n is 0
        // avoids passing possibly null buffers.
        const DWORD n = inputSize < outputSize ? inputSize : outputSize;
        if (n != 0) {
            std::memcpy(output, input, n);
        }
        *returned = n;
        return ERROR_SUCCESS;
    }
    case kEchoPath: {
        const std::string& path = static_cast<File*>(file)->path;
        // The path must fit with its terminating nul.
        if (outputSize < path.size() + 1) {
            return ERROR_INSUFFICIENT_BUFFER;
        }
        std::memcpy(output, path.c_str(), path.size() + 1);
        *returned = static_cast<DWORD>(path.size() + 1);
        return ERROR_SUCCESS;
    }
    case kEchoFail: {
        DWORD error = ERROR_INVALID_PARAMETER;
        // Without exactly four input bytes there is no error to return, so the request fails with
        // ERROR_INVALID_PARAMETER.
        if (inputSize == 4) {
            std::memcpy(&error, input, 4);
            // A failing request may have scribbled on its output: the caller must not see it.
            if (outputSize != 0) {
                std::memset(output, 0xAB, outputSize);
            }
        }
        return error;
    }
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

constexpr DRIVER_DISPATCH kDispatch = {
    sizeof(DRIVER_DISPATCH), start, stop, open, close, ioControl};

} // namespace

EchoDriverStats& echoDriverStats() {
    // A function-local static, so the same counters survive every start and stop of the driver.
    static EchoDriverStats stats;
    return stats;
}

// Exported with default visibility so that the loaded library exposes DriverEntry by name.
extern "C" __attribute__((visibility("default"))) const DRIVER_DISPATCH* DriverEntry() {
    return &kDispatch;
}
