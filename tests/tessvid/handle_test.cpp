#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "camera_fixture.h"
#include "tessvid.h"

namespace tessvidtest {
namespace {

// The detail query of the device layer as the library meets it. The test program takes the
// call on its way to the platform, so that a test can make the size first reported fall short
// of the path the second answer carries, as when the device's path grows between the two
// questions. The record the library hands over is passed on inside a larger copy whose tail is
// watched; only the bytes the library owns are copied back.
struct DetailQueries {
    std::atomic<DWORD> shortfall{0};
    std::atomic<DWORD> reported{0};
    std::atomic<DWORD> handedOver{0};
    std::atomic<bool> tailWritten{false};
};
DetailQueries detailQueries;

using DetailQuery = BOOL (*)(HDEVINFO, PSP_DEVICE_INTERFACE_DATA,
                             PSP_DEVICE_INTERFACE_DETAIL_DATA_A, DWORD, LPDWORD, PSP_DEVINFO_DATA);

} // namespace
} // namespace tessvidtest

extern "C" BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set,
                                                 PSP_DEVICE_INTERFACE_DATA interfaceData,
                                                 PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail,
                                                 DWORD detailSize, LPDWORD requiredSize,
                                                 PSP_DEVINFO_DATA deviceInfo) {
    using namespace tessvidtest;
    static const auto platformQuery =
        reinterpret_cast<DetailQuery>(dlsym(RTLD_NEXT, "SetupDiGetDeviceInterfaceDetailA"));
    const DWORD shortfall = detailQueries.shortfall;
    if (shortfall == 0) {
        return platformQuery(set, interfaceData, detail, detailSize, requiredSize, deviceInfo);
    }
    if (detail == nullptr) {
        const BOOL answer =
            platformQuery(set, interfaceData, nullptr, detailSize, requiredSize, deviceInfo);
        if (requiredSize != nullptr && *requiredSize > shortfall) {
            *requiredSize -= shortfall;
            detailQueries.reported = *requiredSize;
        }
        return answer;
    }
    detailQueries.handedOver = detailSize;
    constexpr std::size_t kTail = 64;
    std::vector<std::uint8_t> copy(detailSize + kTail, 0xA5);
    std::memcpy(copy.data(), detail, detailSize);
    const BOOL answer = platformQuery(
        set, interfaceData, reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_A>(copy.data()),
        detailSize, requiredSize, deviceInfo);
    const DWORD error = GetLastError();
    for (std::size_t i = detailSize; i < copy.size(); ++i) {
        if (copy[i] != 0xA5) {
            detailQueries.tailWritten = true;
        }
    }
    std::memcpy(detail, copy.data(), detailSize);
    SetLastError(error);
    return answer;
}

namespace tessvidtest {
namespace {

using namespace glimmercam;
using HandleTest = CameraTest;

Bytes le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(HandleTest, OpeningRegistersEnablesBothKindsAndSetsBit5OfTheControlByte) {
    MessageWindow window;
    TsCamera* handle = TS_Open(window.get(), 7);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->size, 36u);
    EXPECT_EQ(handle->window, HandleToULong(window.get()));
    EXPECT_EQ(handle->reserved, 7u);
    EXPECT_EQ(handle->eventMessage, RegisterWindowMessageA("TessvidEvent"));
    EXPECT_EQ(handle->errorMessage, RegisterWindowMessageA("TsError"));
    EXPECT_NE(handle->event, 0u);
    EXPECT_NE(handle->worker, 0u);
    EXPECT_EQ(handle->status, 0u);

    const std::uint32_t w = handle->window;
    const std::vector<Bytes> expected = {
        concat(le32(w), le32(handle->event)),
        concat(le32(w), le32(kNotifyShutter)),
        concat(le32(w), le32(kNotifyDirection)),
        {kCmdReadControl},
        {kCmdWriteControl, static_cast<std::uint8_t>(test::status().control)},
    };
    EXPECT_EQ(allInputs(), expected);
    EXPECT_EQ(test::status().control & 0x20, 0x20);

    // The event carries the window's number in upper-case hexadecimal.
    char name[MAX_PATH];
    wsprintfA(name, "TessvidEvent%X", w);
    HANDLE same = CreateEventA(nullptr, FALSE, FALSE, name);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(same);

    test::clearRequests();
    EXPECT_EQ(TS_Close(handle), TRUE);
    EXPECT_EQ(inputsOf(kIoctlUnregisterEvent), std::vector<Bytes>{le32(w)});
}

TEST_F(HandleTest, ControlByteKeepsItsOtherBits) {
    // Put 0x45 into the control byte through the device itself.
    HANDLE device =
        CreateFileA(kDevicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    std::uint8_t write[] = {kCmdWriteControl, 0x45};
    std::uint8_t reply[4];
    DWORD returned = 0;
    ASSERT_TRUE(DeviceIoControl(device, kIoctlCommand2, write, sizeof write, reply, sizeof reply,
                                &returned, nullptr));
    CloseHandle(device);
    test::clearRequests();

    MessageWindow window;
    TsCamera* handle = TS_Open(window.get(), 0);
    EXPECT_EQ(inputsOf(kIoctlCommand1), std::vector<Bytes>{{kCmdReadControl}});
    EXPECT_EQ(inputsOf(kIoctlCommand2), (std::vector<Bytes>{{kCmdWriteControl, 0x65}}));
    EXPECT_EQ(test::status().control, 0x65);
    TS_Close(handle);
}

TEST_F(HandleTest, RefusedControlReadWritesNothing) {
    MessageWindow window;
    test::refuseCommand(kCmdReadControl);
    TsCamera* handle = TS_Open(window.get(), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(inputsOf(kIoctlCommand2).empty());
    EXPECT_EQ(handle->status, 0u);
    TS_Close(handle);
}

TEST_F(HandleTest, NullAndDamagedHandlesAreRefusedWithoutARequest) {
    EXPECT_EQ(TS_Close(nullptr), FALSE);
    // A handle of ours whose size field was overwritten is marked damaged.
    MessageWindow window;
    TsCamera* handle = TS_Open(window.get(), 0);
    ASSERT_NE(handle, nullptr);
    test::clearRequests();
    handle->size = 35;
    EXPECT_EQ(TS_Close(handle), FALSE);
    EXPECT_EQ(handle->status, 4u);
    handle->status = 0;
    TS_SetBrightness(handle, 10);
    EXPECT_EQ(handle->status, 4u);
    EXPECT_TRUE(test::requests().empty());
    handle->size = 36;
    EXPECT_EQ(TS_Close(handle), TRUE);
}

// Records the library never made are refused like a null handle: every entry point answers
// as for a refused request, sends nothing and writes nothing into the record.
TEST_F(HandleTest, RecordsTheLibraryDidNotMakeAreRefusedAndLeftUntouched) {
    const struct {
        const char* what;
        TsCamera record;
    } cases[] = {
        {"a made-up record of the right size", {36, 0, 0x42, 0, 0, 0xC000, 0xC001, 0, 0}},
        {"a made-up record of another size", {35, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        TsCamera record = c.record;
        test::setRegister(kRegHue, 40);
        EXPECT_EQ(TS_GetHue(&record), TS_REG_HUE) << c.what;
        EXPECT_EQ(TS_SetHue(&record, 10), TS_REG_HUE) << c.what;
        EXPECT_EQ(TS_Close(&record), FALSE) << c.what;
        EXPECT_EQ(std::memcmp(&record, &c.record, sizeof record), 0) << c.what;
        EXPECT_TRUE(test::requests().empty()) << c.what;
    }
}

TEST_F(HandleTest, AClosedHandleIsRefusedAndASecondCloseIsHarmless) {
    MessageWindow window;
    TsCamera* handle = TS_Open(window.get(), 0);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(TS_Close(handle), TRUE);
    test::clearRequests();
    // Under the address sanitizer any read or write through the freed record stops the test.
    EXPECT_EQ(TS_Close(handle), FALSE);
    EXPECT_EQ(TS_GetHue(handle), TS_REG_HUE);
    EXPECT_EQ(TS_SetHue(handle, 10), TS_REG_HUE);
    EXPECT_TRUE(test::requests().empty());

    // The library still opens and closes handles as before.
    TsCamera* again = TS_Open(window.get(), 0);
    ASSERT_NE(again, nullptr);
    test::setRegister(kRegHue, 40);
    EXPECT_EQ(TS_GetHue(again), 40u);
    EXPECT_EQ(TS_Close(again), TRUE);
}

TEST_F(HandleTest, RefusedRegistrationLeavesAHandleWithoutWorkerThatStillUnregisters) {
    MessageWindow window;
    test::refuseCode(kIoctlRegisterEvent);
    TsCamera* handle = TS_Open(window.get(), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->worker, 0u);
    EXPECT_NE(handle->event, 0u);
    EXPECT_EQ(handle->status, 0u);
    EXPECT_EQ(inputsOf(kIoctlEnableNotify).size(), 2u);

    // A refused unregistration keeps the handle open and usable.
    test::refuseCode(kIoctlUnregisterEvent, 1);
    EXPECT_EQ(TS_Close(handle), FALSE);
    EXPECT_EQ(handle->status, 2u);
    test::setRegister(kRegHue, 40);
    EXPECT_EQ(TS_GetHue(handle), 40u);
    EXPECT_EQ(TS_Close(handle), TRUE);
    EXPECT_EQ(inputsOf(kIoctlUnregisterEvent).size(), 2u);
}

TEST_F(HandleTest, RefusedUnregistrationKeepsTheWorkerRunning) {
    MessageWindow window;
    TsCamera* handle = TS_Open(window.get(), 0);
    test::refuseCode(kIoctlUnregisterEvent, 1);
    EXPECT_EQ(TS_Close(handle), FALSE);
    test::pressShutter(7);
    const auto messages = window.take(handle->eventMessage, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, 2u);
    EXPECT_EQ(TS_Close(handle), TRUE);
}

TEST(HandleWithoutCamera, OpenFailsAndAvailabilityIsFalse) {
    testsupport::FreshRoot root; // nothing installed
    EXPECT_EQ(TS_Open(nullptr, 0), nullptr);
    EXPECT_EQ(TS_IsCameraAvailable(), 0);
}

TEST_F(HandleTest, AvailabilityAsksThePowerStatusOnceAndClosesTheDevice) {
    EXPECT_EQ(TS_IsCameraAvailable(), 1);
    EXPECT_EQ(allInputs(), std::vector<Bytes>{{kCmdGetPower}});
    // The device was closed again: the driver can be unloaded.
    EXPECT_TRUE(test::unload());

    test::setPower(false);
    EXPECT_EQ(TS_IsCameraAvailable(), 0);
    test::setPower(true);
    test::refuseCommand(kCmdGetPower);
    EXPECT_EQ(TS_IsCameraAvailable(), 0);
}

TEST_F(HandleTest, ADetailRecordSmallerThanThePathIsNeverWrittenPastItsEnd) {
    // The first answer's size falls short of the path by these many bytes.
    const std::size_t path = std::strlen(kDevicePath);
    const struct {
        const char* what;
        DWORD shortfall;
    } cases[] = {
        {"one byte, the terminator's place", 1},
        {"half of the path", static_cast<DWORD>(path / 2)},
        {"the whole path: only the size field and one character", static_cast<DWORD>(path)},
    };
    const auto lookUps = std::to_array<std::pair<const char*, std::function<bool()>>>({
        {"TS_IsCameraAvailable", [] { return TS_IsCameraAvailable() == 0; }},
        {"TS_Open", [] { return TS_Open(nullptr, 0) == nullptr; }},
    });
    for (const auto& c : cases) {
        for (const auto& [name, failed] : lookUps) {
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            detailQueries.reported = 0;
            detailQueries.handedOver = 0;
            detailQueries.tailWritten = false;
            detailQueries.shortfall = c.shortfall;
            test::clearRequests();
            const bool lookUpFailed = failed();
            detailQueries.shortfall = 0;
            EXPECT_TRUE(lookUpFailed);
            // The record was as large as first reported, and the platform kept inside it.
            EXPECT_EQ(detailQueries.handedOver.load(), detailQueries.reported.load());
            EXPECT_EQ(detailQueries.reported.load(), 4 + path + 1 - c.shortfall);
            EXPECT_FALSE(detailQueries.tailWritten.load());
            // Nothing reached the driver, and no device file stayed open.
            EXPECT_TRUE(allInputs().empty());
            EXPECT_TRUE(test::unload());
        }
    }
    // With the whole size reported, the same look-ups find the camera again.
    EXPECT_EQ(TS_IsCameraAvailable(), 1);
}

TEST_F(HandleTest, ManyOpenCloseCyclesLeaveNothingBehind) {
    MessageWindow window;
    for (int i = 0; i < 10000; ++i) {
        TsCamera* handle = TS_Open(window.get(), 0);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(TS_Close(handle), TRUE);
        if (i % 1000 == 0) {
            test::clearRequests();
        }
    }
    // Every device file was closed, so the driver can be unloaded.
    EXPECT_TRUE(test::unload());
    // Handle values are given back: a new event gets a low number again.
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(event), 0x1000u);
    CloseHandle(event);
}

} // namespace
} // namespace tessvidtest
