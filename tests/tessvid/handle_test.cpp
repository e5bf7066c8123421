#include "camera_fixture.h"
#include "tessvid.h"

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
    TsCamera damaged{};
    damaged.size = 35;
    EXPECT_EQ(TS_Close(&damaged), FALSE);
    EXPECT_EQ(damaged.status, 4u);
    damaged.status = 0;
    TS_SetBrightness(&damaged, 10);
    EXPECT_EQ(damaged.status, 4u);
    EXPECT_TRUE(test::requests().empty());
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
