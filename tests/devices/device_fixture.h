// A fresh root with three interfaces of a test class served by the echo driver: A present,
// B absent, C present, recorded in that order.
#pragma once

#include <string>

#include "echo_driver.h"
#include "support/fresh_root.h"
#include "win/devices.h"
#include "win/kernel.h"
#include "win/registry.h"

namespace devicetest {

// kEchoClassKey is this same class in registry form, in lower case.
inline constexpr GUID kEchoClass = {
    0x9A1B2C3D, 0x4E5F, 0x4071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
inline constexpr const char* kEchoClassKey = "{9a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9}";
// The three symbolic links differ only in the instance number: 0000, 0001, 0002.
inline constexpr const char* kPathA =
    "\\\\?\\root#echo#0000#{9a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9}";
inline constexpr const char* kPathB =
    "\\\\?\\root#echo#0001#{9a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9}";
inline constexpr const char* kPathC =
    "\\\\?\\root#echo#0002#{9a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9}";

class DeviceLayerTest : public testsupport::PlatformTest {
  protected:
    // EchoDrv points at the built echo driver. B is written with Present 0, which is how it is
    // absent while still recorded between A and C.
    void SetUp() override {
        writeService("EchoDrv", ECHO_DRIVER_PATH);
        writeInterface(kEchoClassKey, "##?#root#echo#0000", kPathA, "EchoDrv", 1,
                       "ROOT\\ECHO\\0000");
        writeInterface(kEchoClassKey, "##?#root#echo#0001", kPathB, "EchoDrv", 0,
                       "ROOT\\ECHO\\0001");
        writeInterface(kEchoClassKey, "##?#root#echo#0002", kPathC, "EchoDrv", 1,
                       "ROOT\\ECHO\\0002");
    }

    // Creates or opens the key under HKEY_LOCAL_MACHINE. If the call fails, key keeps its nullptr.
    static HKEY create(const std::string& path) {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr);
        return key;
    }
    static void setString(HKEY key, const char* name, const std::string& value) {
        // The size includes the terminating nul, as REG_SZ data is stored.
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
    static void writeService(const std::string& name, const std::string& image) {
        HKEY key = create("System\\CurrentControlSet\\Services\\" + name);
        // An empty image leaves ImagePath unset, which gives a service with nothing to load.
        if (!image.empty()) {
            setString(key, "ImagePath", image);
        }
        RegCloseKey(key);
    }
    static void writeInterface(const std::string& classKey, const std::string& name,
                               const std::string& path, const std::string& service, DWORD present,
                               const std::string& instance) {
        // Each interface is a subkey of its class under DeviceClasses, holding its link, service,
        // instance and a 4-byte Present flag.
        HKEY key =
            create("System\\CurrentControlSet\\Control\\DeviceClasses\\" + classKey + "\\" + name);
        setString(key, "SymbolicLink", path);
        setString(key, "Service", service);
        setString(key, "DeviceInstance", instance);
        RegSetValueExA(key, "Present", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&present), 4);
        RegCloseKey(key);
    }

    // By default it asks for read and write and shares both, so two default opens of one path do
    // not conflict. OPEN_EXISTING means nothing is created.
    static HANDLE open(const std::string& path, DWORD access = GENERIC_READ | GENERIC_WRITE,
                       DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE) {
        return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // The path the echo driver says the file was opened on.
    static std::string openedPath(HANDLE file) {
        char path[256] = {};
        DWORD returned = 0;
        // The driver answers ERROR_INSUFFICIENT_BUFFER if the path and its nul do not fit in 256
        // bytes. Any failure, including a non-device handle, yields an empty string.
        if (!DeviceIoControl(file, kEchoPath, nullptr, 0, path, sizeof path, &returned, nullptr)) {
            return {};
        }
        return path;
    }
};

} // namespace devicetest
