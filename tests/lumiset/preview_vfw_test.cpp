// Pointing the compatibility driver's device path at the camera: the interface found by its
// whole friendly name, the head of the stored path rewritten, and every way it ends in 0.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "preview/select_camera.h"
#include "support/fresh_root.h"
#include "win/registry.h"

namespace previewtest {
namespace {

// The device-class key that holds one subkey per interface; it is created only when a case lists
// interfaces, so NoInterfaces runs without it.
constexpr const char* kInterfaces =
    "System\\CurrentControlSet\\Control\\DeviceClasses\\{6994ad05-93ef-11d0-a3cc-00a0c9223196}";
// The key whose "DevicePath" string SelectCameraForVfw rewrites; each case decides whether the key
// and the value exist.
constexpr const char* kVfwKey =
    "System\\CurrentControlSet\\Control\\MediaResources\\msvideo\\MSVideo.VFWWDM";
// The friendly name looked for; NameWithSuffix and NameOtherCase show that a longer name or one
// differing only in case does not match.
constexpr const char* kCamera = "Orvo GLIMMERCAM Video Capture Device";
// A parameters key without a friendly name.
constexpr const char* kNameless = "";

// An interface subkey's name under kInterfaces and the FriendlyName written under its
// "#GLOBAL\Device Parameters" key.
struct Interface {
    const char* subkey;
    const char* friendlyName; // null: no parameters key at all
};

// result is the int SelectCameraForVfw must return; a null expectedPath means devicePath() must
// find nothing afterwards.
struct VfwCase {
    const char* name;
    std::vector<Interface> interfaces;
    // Null: no MSVideo.VFWWDM key; kNoValue: the key without "DevicePath".
    const char* storedPath;
    int result;
    const char* expectedPath; // what "DevicePath" holds afterwards (null: no value)
};

// Recognised at the point of use by its address, not its text, so only this constant means "create
// the key, leave DevicePath unset".
constexpr const char* kNoValue = "<no value>";
// Four prefix characters, then 16 head characters, then "#tail\global". The cases expect those
// first 20 characters to be replaced and the rest kept.
constexpr const char* kStored = "\\\\?\\0123456789ABCDEF#tail\\global";

// Uses EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value.
HKEY create(const std::string& path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

// The stored length is text.size() + 1, so the terminating zero is part of the REG_SZ data.
void setString(HKEY key, const char* name, const std::string& text) {
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
}

struct StoredValue {
    DWORD type = 0;
    DWORD size = 0;
    std::string bytes;
};

// A missing key and a missing value both give nullopt, so NoVfwKey and NoDevicePathValue both
// expect a null path.
std::optional<StoredValue> devicePath() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVfwKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    StoredValue value;
    // value.size goes in as the buffer's 512-byte capacity and comes back as the stored length;
    // assign uses that length, so any terminator stays in bytes.
    char buffer[512] = {};
    value.size = sizeof buffer;
    const LSTATUS status = RegQueryValueExA(key, "DevicePath", nullptr, &value.type,
                                            reinterpret_cast<LPBYTE>(buffer), &value.size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.bytes.assign(buffer, value.size);
    return value;
}

class SelectCameraTest : public testsupport::PlatformTest,
                         public ::testing::WithParamInterface<VfwCase> {};

TEST_P(SelectCameraTest, RewritesTheHeadOfTheStoredDevicePath) {
    const VfwCase& c = GetParam();
    if (!c.interfaces.empty()) {
        RegCloseKey(create(kInterfaces));
    }
    for (const auto& entry : c.interfaces) {
        const std::string path = std::string(kInterfaces) + "\\" + entry.subkey;
        RegCloseKey(create(path));
        // A null name creates no parameters key, and an empty name creates the key without
        // FriendlyName. UnreadableEntriesPassedOver expects both to be passed over.
        if (entry.friendlyName != nullptr) {
            HKEY parameters = create(path + "\\#GLOBAL\\Device Parameters");
            if (*entry.friendlyName != '\0') {
                setString(parameters, "FriendlyName", entry.friendlyName);
            }
            RegCloseKey(parameters);
        }
    }
    if (c.storedPath != nullptr) {
        HKEY vfw = create(kVfwKey);
        if (c.storedPath != kNoValue) {
            setString(vfw, "DevicePath", c.storedPath);
        }
        RegCloseKey(vfw);
    }

    EXPECT_EQ(SelectCameraForVfw(), c.result);

    const auto after = devicePath();
    if (c.expectedPath == nullptr) {
        EXPECT_FALSE(after.has_value());
        return;
    }
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->type, static_cast<DWORD>(REG_SZ));
    const std::string expected = c.expectedPath;
    // Together with the compare to expected + '\0', this requires exactly one terminating zero and
    // nothing after it.
    EXPECT_EQ(after->size, expected.size() + 1) << "the length counts the terminating zero";
    EXPECT_EQ(after->bytes, expected + '\0');
}

// The 16 characters after "##?#", "abcdefghijklmnop", become the new head after the prefix.
const Interface kCameraInterface{"##?#abcdefghijklmnopqrstuvwxyz", kCamera};

// Worked traces. InstalledNames keeps "usb#vid_0f4c&pid", the 16 characters after "##?#", and puts
// it in place of "root#image#0000#", the stored 16, leaving the rest untouched. StoredPathShort is
// only 9 characters long, so the whole path becomes the new head. SubkeyNameShort gives a
// 3-character head. FirstMatchWins takes the first of two matching subkeys.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectCameraTest,
    ::testing::Values(
        VfwCase{"Camera", {kCameraInterface}, kStored, 1, "\\\\.\\abcdefghijklmnop#tail\\global"},
        VfwCase{"InstalledNames",
                {{"##?#usb#vid_0f4c&pid_0a21#6&1b8c3e2f&0&1#{6994ad05-93ef-11d0-a3cc-00a0c9223196}",
                  kCamera}},
                "\\\\?\\root#image#0000#{6994ad05-93ef-11d0-a3cc-00a0c9223196}\\global",
                1,
                "\\\\.\\usb#vid_0f4c&pid{6994ad05-93ef-11d0-a3cc-00a0c9223196}\\global"},
        VfwCase{
            "StoredPathShort", {kCameraInterface}, "\\\\?\\short", 1, "\\\\.\\abcdefghijklmnop"},
        VfwCase{"StoredPathOfTwenty",
                {kCameraInterface},
                "\\\\?\\0123456789ABCDEF",
                1,
                "\\\\.\\abcdefghijklmnop"},
        VfwCase{"SubkeyNameShort", {{"##?#abc", kCamera}}, kStored, 1, "\\\\.\\abc#tail\\global"},
        VfwCase{"FirstMatchWins",
                {{"##?#FIRSTfirstFIRSTfirst", kCamera}, {"##?#SECONDsecondSECOND", kCamera}},
                kStored,
                1,
                "\\\\.\\FIRSTfirstFIRSTf#tail\\global"},
        VfwCase{"UnreadableEntriesPassedOver",
                {{"##?#noParametersKeyHere", nullptr},
                 {"##?#noFriendlyNameHere", kNameless},
                 {"##?#theCameraIsThisOne", kCamera}},
                kStored,
                1,
                "\\\\.\\theCameraIsThisO#tail\\global"},
        // The generic driver's name is not looked for, and the camera's name is compared whole.
        VfwCase{"OnlyGenericDriver",
                {{"##?#genericgenericgeneric", "Quvexdrv WDM Video Capture"}},
                kStored,
                0,
                kStored},
        VfwCase{"NameWithSuffix",
                {{"##?#suffixsuffixsuffix", "Orvo GLIMMERCAM Video Capture Device 2"}},
                kStored,
                0,
                kStored},
        VfwCase{"NameOtherCase",
                {{"##?#casecasecasecasecase", "ORVO GLIMMERCAM VIDEO CAPTURE DEVICE"}},
                kStored,
                0,
                kStored},
        VfwCase{"NoInterfaces", {}, kStored, 0, kStored},
        VfwCase{"NoVfwKey", {kCameraInterface}, nullptr, 0, nullptr},
        VfwCase{"NoDevicePathValue", {kCameraInterface}, kNoValue, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace previewtest
