// A fresh platform root with the camera installed, and the requests a caller sends to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "platform/settings.h"
#include "support/fresh_root.h"
#include "win/devices.h"
#include "win/kernel.h"
#include "win/registry.h"

namespace glimmercam::testing {

class CameraDriverTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override { ASSERT_TRUE(install()); }
    void TearDown() override {
        // Stop the driver while this test's root is still in force, so that nothing it still
        // has to write lands anywhere else.
        test::unload();
        platform::setPlatformFamily(VER_PLATFORM_WIN32_NT);
    }

    static HANDLE open(const char* path = kDevicePath,
                       DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE) {
        return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // The reply word of a command request, nothing when the driver refuses it.
    static std::optional<std::uint32_t> command(HANDLE device, std::vector<std::uint8_t> input) {
        const DWORD code = input.size() == 1   ? kIoctlCommand1
                           : input.size() == 2 ? kIoctlCommand2
                                               : kIoctlCommand3;
        std::uint32_t reply = input.size() > 1 ? input[1] : 0; // primed as the library does
        DWORD returned = 0;
        if (!DeviceIoControl(device, code, input.data(), static_cast<DWORD>(input.size()), &reply,
                             sizeof reply, &returned, nullptr)) {
            return std::nullopt;
        }
        return reply;
    }
    static std::optional<std::uint32_t> readRegister(HANDLE device, std::uint8_t reg) {
        return command(device, {kCmdReadRegister, reg});
    }
    static std::optional<std::uint32_t> writeRegister(HANDLE device, std::uint8_t reg,
                                                      std::uint8_t value) {
        return command(device, {kCmdWriteRegister, reg, value});
    }
    static BOOL sendWords(HANDLE device, DWORD code, std::vector<std::uint32_t> words,
                          void* output = nullptr, DWORD outputSize = 0) {
        DWORD returned = 0;
        return DeviceIoControl(device, code, words.data(),
                               static_cast<DWORD>(words.size() * sizeof(std::uint32_t)), output,
                               outputSize, &returned, nullptr);
    }

    // A 4-byte value of a key under HKEY_LOCAL_MACHINE.
    static std::optional<DWORD> machineDword(const std::string& key, const char* name) {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &k) != 0) {
            return std::nullopt;
        }
        DWORD value = 0;
        DWORD size = sizeof value;
        const LSTATUS status =
            RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(k);
        return status == 0 && size == 4 ? std::optional<DWORD>(value) : std::nullopt;
    }
    static std::optional<std::string> machineString(const std::string& key, const char* name) {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &k) != 0) {
            return std::nullopt;
        }
        char text[256] = {};
        DWORD size = sizeof text - 1;
        const LSTATUS status =
            RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(k);
        return status == 0 ? std::optional<std::string>(text) : std::nullopt;
    }
    static void setMachineValue(const std::string& key, const char* name, DWORD type,
                                const void* data, DWORD size) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &k, nullptr),
                  0);
        ASSERT_EQ(RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size), 0);
        RegCloseKey(k);
    }
    static void deleteMachineValue(const std::string& key, const char* name) {
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &k), 0);
        RegDeleteValueA(k, name);
        RegCloseKey(k);
    }

    static std::string cameraInterfaceKey() {
        return std::string("System\\CurrentControlSet\\Control\\DeviceClasses\\") +
               kInterfaceClass + "\\" + interfaceKeyName(kDevicePath);
    }
};

} // namespace glimmercam::testing
