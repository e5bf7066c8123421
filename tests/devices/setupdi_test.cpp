// Device interface sets: present devices of a class, their enumeration and detail records.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "device_fixture.h"

namespace devicetest {
namespace {

using SetupDi = DeviceLayerTest;

std::vector<std::string> pathsOf(HDEVINFO set, const GUID& cls, DWORD* endError) {
    std::vector<std::string> paths;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        if (!SetupDiEnumDeviceInterfaces(set, nullptr, &cls, index, &data)) {
            *endError = GetLastError();
            return paths;
        }
        EXPECT_EQ(data.InterfaceClassGuid, cls);
        char buffer[300];
        auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(buffer);
        detail->cbSize = kDeviceInterfaceDetailFixedSize;
        EXPECT_TRUE(
            SetupDiGetDeviceInterfaceDetailA(set, &data, detail, sizeof buffer, nullptr, nullptr));
        paths.emplace_back(buffer + 4);
    }
}

TEST_F(SetupDi, PresentInterfacesOfTheClassComeInRegistryOrder) {
    HDEVINFO set =
        SetupDiGetClassDevsA(&kEchoClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    ASSERT_NE(set, INVALID_HANDLE_VALUE);
    DWORD end = 0;
    EXPECT_EQ(pathsOf(set, kEchoClass, &end), (std::vector<std::string>{kPathA, kPathC}));
    EXPECT_EQ(end, static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));

    set = SetupDiGetClassDevsA(&kEchoClass, nullptr, nullptr, DIGCF_DEVICEINTERFACE);
    EXPECT_EQ(pathsOf(set, kEchoClass, &end), (std::vector<std::string>{kPathA, kPathB, kPathC}));
    SetupDiDestroyDeviceInfoList(set);
}

TEST_F(SetupDi, AClassWithoutDevicesGivesAnEmptySet) {
    const GUID other = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
    HDEVINFO set = SetupDiGetClassDevsA(&other, nullptr, nullptr, 0x12);
    ASSERT_NE(set, INVALID_HANDLE_VALUE);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &other, 0, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    // Asking a set for another class than its own finds nothing either.
    HDEVINFO echo = SetupDiGetClassDevsA(&kEchoClass, nullptr, nullptr, 0x12);
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(echo, nullptr, &other, 0, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    SetupDiDestroyDeviceInfoList(set);
    SetupDiDestroyDeviceInfoList(echo);
}

TEST_F(SetupDi, OnlyInterfaceSetsOfAGivenClassAreMade) {
    SetLastError(0);
    EXPECT_EQ(SetupDiGetClassDevsA(&kEchoClass, nullptr, nullptr, DIGCF_PRESENT),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetupDiGetClassDevsA(nullptr, nullptr, nullptr, 0x12), INVALID_HANDLE_VALUE);
}

TEST_F(SetupDi, EnumerationChecksTheRecordSize) {
    HDEVINFO set = SetupDiGetClassDevsA(&kEchoClass, nullptr, nullptr, 0x12);
    for (DWORD size : {0u, 24u, 27u, 29u, 32u}) {
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = size;
        SetLastError(0);
        EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &kEchoClass, 0, &data)) << size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER)) << size;
    }
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &kEchoClass, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    // A destroyed set is no set.
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &kEchoClass, 0, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
}

TEST_F(SetupDi, TheDetailRecordIsSizedByAFirstCallAndChecksItsSizeField) {
    HDEVINFO set = SetupDiGetClassDevsA(&kEchoClass, nullptr, nullptr, 0x12);
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &kEchoClass, 0, &data));

    DWORD required = 0;
    SetLastError(0);
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &required, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(required, 4 + std::strlen(kPathA) + 1);

    std::vector<char> buffer(required);
    auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(buffer.data());
    // The size field must be the fixed part's, whatever the buffer's size.
    for (DWORD field : {0u, 4u, 6u, 8u, required}) {
        detail->cbSize = field;
        EXPECT_FALSE(
            SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required, nullptr, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER)) << field;
    }
    detail->cbSize = kDeviceInterfaceDetailFixedSize;
    EXPECT_FALSE(
        SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required - 1, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &data, detail, required, nullptr, nullptr));
    EXPECT_STREQ(buffer.data() + 4, kPathA);

    // No buffer but a size is a malformed call; an interface record from nowhere is unknown.
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 10, &required, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
    SP_DEVICE_INTERFACE_DATA forged = data;
    forged.Reserved = 77;
    EXPECT_FALSE(
        SetupDiGetDeviceInterfaceDetailA(set, &forged, detail, required, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetupDiDestroyDeviceInfoList(set);
}

} // namespace
} // namespace devicetest
