/*
 * Prepares and checks each media test. SetUp installs the camera and the capture sink, resets the
 * overlay, initialises COM and records how many media objects are live. TearDown requires that
 * same count again, asks both servers whether they can unload, uninitialises COM and then unloads
 * the camera driver. writeRegister and overlay reach the driver directly, and the free helpers
 * count threads and fetch a server's unload answer.
 */
#include "media_fixture.h"

#include <filesystem>

#include "capturesink/capture_sink.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "platform/media/registration.h"
#include "platform/media/test_hooks.h"
#include "platform/overlay.h"
#include "win/devices.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/ole.h"
#include "win/registry.h"

namespace mediatest {

void MediaTest::SetUp() {
    ASSERT_TRUE(glimmercam::install());
    ASSERT_TRUE(capturesink::install());
    platform::resetOverlay();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Taken after COM is initialised, so only objects the test itself makes count against
    // TearDown.
    liveBefore_ = platform::media::liveObjects();
}

void MediaTest::TearDown() {
    EXPECT_EQ(platform::media::liveObjects(), liveBefore_) << "media objects left behind";
    EXPECT_EQ(canUnloadServer(glimmercam::kCaptureFilterClass), S_OK) << "capture filters left";
    EXPECT_EQ(canUnloadServer(capturesink::kClass), S_OK) << "capture sinks left";
    // COM is uninitialised before the driver unload, since a capture filter that is still alive
    // keeps the camera's device open.
    CoUninitialize();
    // The capture filter keeps the camera's device open while it lives: with every filter
    // gone, the driver (started here if no test did) can stop.
    glimmercam::test::status();
    EXPECT_TRUE(glimmercam::test::unload()) << "a device file of the camera is still open";
    platform::resetOverlay();
}

std::optional<std::uint8_t> MediaTest::writeRegister(std::uint8_t reg, std::uint8_t value) {
    // The device is opened and closed within each call, so no handle from here outlives the call
    // into the unload check.
    HANDLE device = CreateFileA(glimmercam::kDevicePath, GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::uint8_t input[3] = {glimmercam::kCmdWriteRegister, reg, value};
    std::uint32_t reply = reg;
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(device, glimmercam::kIoctlCommand3, input, sizeof input, &reply,
                                    sizeof reply, &returned, nullptr);
    CloseHandle(device);
    if (!ok) {
        return std::nullopt;
    }
    // Only the low byte of the reply is returned.
    return static_cast<std::uint8_t>(reply & 0xFF);
}

void MediaTest::overlay(DWORD code) {
    HDC screen = GetDC(nullptr);
    ExtEscape(screen, platform::kOverlayEscape, sizeof code, reinterpret_cast<LPCSTR>(&code), 0,
              nullptr);
    ReleaseDC(nullptr, screen);
}

// Each entry of /proc/self/task is one thread of this process.
std::size_t threadCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

// Returns E_FAIL when the key, its default value, the module or its DllCanUnloadNow export is
// missing. LoadLibrary adds a reference to the module and FreeLibrary gives it back, so a server
// that was already loaded stays loaded.
HRESULT canUnloadServer(const CLSID& clsid) {
    char path[MAX_PATH] = {};
    LONG size = sizeof path;
    const std::string key = "CLSID\\" + platform::media::guidText(clsid) + "\\InprocServer32";
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) {
        return E_FAIL;
    }
    DWORD bytes = static_cast<DWORD>(size);
    const LSTATUS status =
        RegQueryValueExA(k, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(path), &bytes);
    RegCloseKey(k);
    if (status != ERROR_SUCCESS) {
        return E_FAIL;
    }
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) {
        return E_FAIL;
    }
    auto canUnload =
        reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, DLL_CAN_UNLOAD_NOW_NAME));
    const HRESULT result = canUnload != nullptr ? canUnload() : E_FAIL;
    FreeLibrary(module);
    return result;
}

} // namespace mediatest
