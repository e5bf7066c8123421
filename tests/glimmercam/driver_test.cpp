// The camera driver as a caller reaches it: discovered and opened through the device layer,
// its settings kept in the registry across driver instances.
#include <cstddef>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "model/camera_registers.h"
#include "platform/clock.h"

namespace glimmercam::testing {
namespace {

constexpr GUID kCameraClass = {
    0x4C2D7E91, 0x3A6B, 0x4F10, {0x9E, 0x57, 0xB8, 0x1C, 0x04, 0xA3, 0xD2, 0x6F}};

// The discovery a caller performs: the first present device of the class, its detail record
// sized by a first call without a buffer, then the device opened for reading and writing.
HANDLE discoverAndOpen(DWORD* error) {
    *error = ERROR_INVALID_PARAMETER;
    HDEVINFO set = SetupDiGetClassDevsA(&kCameraClass, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    HANDLE device = INVALID_HANDLE_VALUE;
    DWORD required = 0;
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &kCameraClass, 0, &data)) {
        *error = GetLastError();
    } else if (SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &required, nullptr) ||
               GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        *error = GetLastError();
    } else {
        auto buffer = std::make_unique<std::uint8_t[]>(required);
        auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(buffer.get());
        detail->cbSize = kDeviceInterfaceDetailFixedSize;
        if (!SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required, nullptr, nullptr)) {
            *error = GetLastError();
        } else {
            *error = 0;
            device = CreateFileA(reinterpret_cast<const char*>(buffer.get()) + 4,
                                 GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (device == INVALID_HANDLE_VALUE) {
                *error = GetLastError();
            }
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return device;
}

using CameraDriver = CameraDriverTest;

TEST_F(CameraDriver, DiscoveryOpensTheCameraWhichAnswersItsPowerStatus) {
    DWORD error = 99;
    HANDLE device = discoverAndOpen(&error);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, 0u);
    test::clearRequests();
    EXPECT_EQ(command(device, {kCmdGetPower}), 0u);
    const auto log = test::requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 0x222020u);
    EXPECT_EQ(log[0].input, std::vector<std::uint8_t>{0x92});
    EXPECT_TRUE(CloseHandle(device));
}

TEST_F(CameraDriver, WithTheCameraAbsentDiscoveryFindsNothingAndThePathDoesNotOpen) {
    const DWORD absent = 0;
    setMachineValue(cameraInterfaceKey(), "Present", REG_DWORD, &absent, sizeof absent);
    DWORD error = 0;
    EXPECT_EQ(discoverAndOpen(&error), INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    EXPECT_EQ(open(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(CameraDriver, TwoSharedOpensWorkSideBySideAndAnExclusiveOneIsRefused) {
    HANDLE first = open();
    HANDLE second = open();
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(open(kDevicePath, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The video capture interface is the same device.
    EXPECT_EQ(open(kVideoDevicePath, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    test::settle();
    EXPECT_EQ(writeRegister(first, kRegHue, 40), 0u);
    EXPECT_EQ(readRegister(second, kRegHue), 40u) << "one camera behind both handles";
    CloseHandle(first);
    CloseHandle(second);
}

TEST_F(CameraDriver, RefusedRequestsFailWithTheirErrorAndLeaveTheReplyBuffer) {
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    std::uint32_t reply = 0x12345678;
    std::uint8_t input[] = {0x94};
    DWORD returned = 7;
    SetLastError(0);
    EXPECT_FALSE(DeviceIoControl(device, kIoctlCommand1, input, 1, &reply, 4, &returned, nullptr));
    EXPECT_EQ(GetLastError(), 1u);
    EXPECT_EQ(reply, 0x12345678u);
    EXPECT_EQ(returned, 0u);

    test::refuseCode(kIoctlCommand1, 1);
    EXPECT_EQ(command(device, {kCmdGetPower}), std::nullopt);
    EXPECT_EQ(GetLastError(), test::kDeviceFailure);
    EXPECT_EQ(command(device, {kCmdGetPower}), 0u);
    CloseHandle(device);
}

TEST_F(CameraDriver, ThePowerUpSpellRunsOnThePlatformClock) {
    platform::ScopedVirtualClock clock;
    HANDLE device = open(); // the camera powers up under this clock
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // A reader that retries every 25 ms, as the camera's users do.
    int reads = 1;
    while (readRegister(device, kRegBrightness) == 255u && reads < 400) {
        Sleep(25);
        ++reads;
    }
    EXPECT_EQ(readRegister(device, kRegBrightness), 32u);
    EXPECT_EQ(reads, static_cast<int>(1 + Camera::kPowerUpMs / 25));
    // A default request keeps it busy again, for less.
    EXPECT_EQ(writeRegister(device, kRegStatus, kStatusDefault), 0u);
    clock->clearPauses();
    while (readRegister(device, kRegBrightness) == 255u) {
        Sleep(25);
    }
    EXPECT_EQ(clock->pauseCount(25), 300u / 25);
    CloseHandle(device);
}

TEST_F(CameraDriver, PictureSettingsAreStoredAndReadBackByTheNextDriverInstance) {
    const std::string key = kParametersKeyNt;
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    test::settle();
    EXPECT_EQ(writeRegister(device, kRegBrightness, 40), 0u);
    EXPECT_EQ(writeRegister(device, kRegMode, 0x26), 0u);
    EXPECT_EQ(writeRegister(device, kRegAgcShutter, 0x11), 0u); // not a stored setting
    test::flushSettings();
    EXPECT_EQ(machineDword(key, "Brightness"), 40u);
    EXPECT_EQ(machineDword(key, "MutePictureExposureWhitebalance"), 0x26u);
    EXPECT_EQ(machineDword(key, "Contrast"), 32u);

    // A value changed meanwhile by someone else is what the next instance starts with.
    const DWORD contrast = 0x107;
    setMachineValue(key, "Contrast", REG_DWORD, &contrast, 4);
    EXPECT_FALSE(test::unload()) << "a file is open";
    CloseHandle(device);
    ASSERT_TRUE(test::unload());

    device = open();
    test::settle();
    EXPECT_EQ(readRegister(device, kRegBrightness), 40u);
    EXPECT_EQ(readRegister(device, kRegContrast), 7u);
    EXPECT_EQ(readRegister(device, kRegMode), 0x26u);
    EXPECT_EQ(readRegister(device, kRegAgcShutter), Camera::kFactoryAgcShutter);
    CloseHandle(device);
}

TEST_F(CameraDriver, StoppingTheDriverWritesWhatIsPending) {
    HANDLE device = open();
    test::settle();
    EXPECT_EQ(writeRegister(device, kRegSharpness, 9), 0u);
    CloseHandle(device);
    ASSERT_TRUE(test::unload());
    EXPECT_EQ(machineDword(kParametersKeyNt, "Sharpness"), 9u);
}

TEST_F(CameraDriver, MissingOrMalformedStoredValuesStartAtFactoryValues) {
    deleteMachineValue(kParametersKeyNt, "Hue");
    setMachineValue(kParametersKeyNt, "Color", REG_SZ, "12", 3);
    const DWORD brightness = 5;
    setMachineValue(kParametersKeyNt, "Brightness", REG_DWORD, &brightness, 4);
    EXPECT_EQ(test::getRegister(kRegHue), Camera::kFactoryPicture[kRegHue]);
    EXPECT_EQ(test::getRegister(kRegColor), Camera::kFactoryPicture[kRegColor]);
    EXPECT_EQ(test::getRegister(kRegBrightness), 5);
}

TEST_F(CameraDriver, InitializedIsOneOnlyWhileTheCameraIsReady) {
    platform::ScopedVirtualClock clock;
    deleteMachineValue(kParametersKeyNt, "Initialized");
    HANDLE device = open(); // the camera powers up under this clock
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_EQ(machineDword(kParametersKeyNt, "Initialized"), 0u) << "powering up";
    EXPECT_EQ(readRegister(device, kRegBrightness), 255u);
    EXPECT_EQ(machineDword(kParametersKeyNt, "Initialized"), 0u) << "still busy";
    clock->advance(Camera::kPowerUpMs);
    EXPECT_EQ(readRegister(device, kRegBrightness), 32u);
    EXPECT_EQ(machineDword(kParametersKeyNt, "Initialized"), 1u) << "ready";
    CloseHandle(device);
    ASSERT_TRUE(test::unload());
    EXPECT_EQ(machineDword(kParametersKeyNt, "Initialized"), 0u) << "stopped";
}

TEST_F(CameraDriver, OnTheNineXFamilySettingsLiveInTheMakersKey) {
    platform::setPlatformFamily(VER_PLATFORM_WIN32_WINDOWS);
    ASSERT_TRUE(install());
    EXPECT_EQ(machineDword(kParametersKey9x, "Initialized"), 0u) << "no camera running yet";
    test::settle();
    EXPECT_EQ(machineDword(kParametersKey9x, "Initialized"), 1u);
    test::setRegister(kRegColor, 44);
    test::flushSettings();
    EXPECT_EQ(machineDword(kParametersKey9x, "Color"), 44u);
    EXPECT_EQ(machineDword(kParametersKeyNt, "Color"), 32u) << "installed before, untouched";
}

TEST_F(CameraDriver, AnotherFamilyKeepsNoSettingsAndTheCameraStillWorks) {
    platform::setPlatformFamily(3);
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    test::settle();
    EXPECT_EQ(writeRegister(device, kRegBrightness, 60), 0u);
    test::flushSettings();
    EXPECT_EQ(readRegister(device, kRegBrightness), 60u);
    EXPECT_EQ(machineDword(kParametersKeyNt, "Brightness"), 32u);
    EXPECT_EQ(machineDword(kParametersKey9x, "Brightness"), std::nullopt);
    CloseHandle(device);
}

TEST_F(CameraDriver, InstallRegistersTheVideoCaptureEntryWithItsFriendlyName) {
    const std::string category =
        std::string("System\\CurrentControlSet\\Control\\DeviceClasses\\") + kVideoCategory;
    HKEY classKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, category.c_str(), 0, KEY_READ, &classKey), 0);
    char name[200];
    DWORD size = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(classKey, 0, name, &size, nullptr, nullptr, nullptr, nullptr), 0);
    RegCloseKey(classKey);
    const std::string subkey = name;
    EXPECT_EQ(subkey.substr(0, 4), "##?#");
    EXPECT_EQ(subkey.substr(4, 16), "usb#vid_0f4c&pid");
    EXPECT_EQ(
        machineString(category + "\\" + subkey + "\\#GLOBAL\\Device Parameters", "FriendlyName"),
        "Orvo GLIMMERCAM Video Capture Device");
    // Installing again changes nothing, and keeps stored settings.
    test::setRegister(kRegHue, 50);
    test::flushSettings();
    ASSERT_TRUE(install());
    EXPECT_EQ(machineDword(kParametersKeyNt, "Hue"), 50u);
}

} // namespace
} // namespace glimmercam::testing
