// Notifications reach a caller's event across threads: one thread waits and reads, as a
// library's worker does, while hardware events and requests come from others.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "driver_fixture.h"

namespace glimmercam::testing {
namespace {

using Notice = std::pair<std::uint32_t, std::uint32_t>;

class CameraEvents : public CameraDriverTest {
  protected:
    void SetUp() override {
        CameraDriverTest::SetUp();
        device = open();
        ASSERT_NE(device, INVALID_HANDLE_VALUE);
        event = CreateEventA(nullptr, FALSE, FALSE, "TessvidEventA30");
        ASSERT_NE(event, nullptr);
        ASSERT_TRUE(sendWords(device, kIoctlRegisterEvent, {kWindow, HandleToULong(event)}));
        ASSERT_TRUE(sendWords(device, kIoctlEnableNotify, {kWindow, kNotifyShutter}));
        ASSERT_TRUE(sendWords(device, kIoctlEnableNotify, {kWindow, kNotifyDirection}));
    }
    void TearDown() override {
        if (device != INVALID_HANDLE_VALUE) {
            sendWords(device, kIoctlUnregisterEvent, {kWindow});
            CloseHandle(device);
        }
        if (event != nullptr) {
            CloseHandle(event);
        }
        CameraDriverTest::TearDown();
    }

    // Waits for the event and reads one notice per signal until `count` are in.
    std::vector<Notice> readNotices(std::size_t count, HANDLE waitOn) {
        std::vector<Notice> notices;
        while (notices.size() < count) {
            if (WaitForSingleObject(waitOn, INFINITE) != WAIT_OBJECT_0) {
                break;
            }
            std::uint32_t record[2] = {0, 0};
            if (sendWords(device, kIoctlReadNotify, {kWindow}, record, sizeof record)) {
                notices.emplace_back(record[0], record[1]);
            }
        }
        return notices;
    }

    static constexpr std::uint32_t kWindow = 0xA30;
    HANDLE device = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
};

TEST_F(CameraEvents, AWaitingThreadGetsEveryNoticeInOrderOneSignalEach) {
    std::vector<Notice> received;
    std::thread worker([&] { received = readNotices(6, event); });
    const std::uint32_t shutterValues[] = {1, 5, 0, 7};
    test::pressShutter(shutterValues[0]);
    test::turn(1);
    test::pressShutter(shutterValues[1]);
    test::pressShutter(shutterValues[2]);
    // A newer direction takes the place of one still pending: let the first be read.
    while (test::pendingNotifications(kWindow) != 0) {
        std::this_thread::yield();
    }
    test::turn(0);
    test::pressShutter(shutterValues[3]);
    worker.join();
    const std::vector<Notice> expected = {{kNotifyShutter, 1},   {kNotifyDirection, 1},
                                          {kNotifyShutter, 5},   {kNotifyShutter, 0},
                                          {kNotifyDirection, 0}, {kNotifyShutter, 7}};
    EXPECT_EQ(received, expected);
    EXPECT_EQ(test::pendingNotifications(kWindow), 0u);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "no signal is left over once the queue is empty";
}

TEST_F(CameraEvents, RequestsFromTwoThreadsAtOnceEachGetTheirOwnAnswer) {
    test::settle();
    std::atomic<bool> wrong{false};
    std::thread worker([&] {
        for (int i = 0; i < 300; ++i) {
            // Stay within the queue's bound, which would drop the oldest notice.
            while (test::pendingNotifications(kWindow) >= 16) {
                std::this_thread::yield();
            }
            test::pressShutter(static_cast<std::uint32_t>(i));
        }
    });
    std::thread reader([&] {
        auto notices = readNotices(300, event);
        for (std::size_t i = 0; i < notices.size(); ++i) {
            if (notices[i] != Notice{kNotifyShutter, static_cast<std::uint32_t>(i)}) {
                wrong = true;
            }
        }
        if (notices.size() != 300) {
            wrong = true;
        }
    });
    // Meanwhile the caller's thread reads and writes registers on the same handle.
    for (int i = 0; i < 300; ++i) {
        const auto value = static_cast<std::uint8_t>(i % 64);
        EXPECT_EQ(writeRegister(device, kRegHue, value), 0u);
        EXPECT_EQ(readRegister(device, kRegHue), value);
        EXPECT_EQ(command(device, {kCmdGetPower}), 0u);
    }
    worker.join();
    reader.join();
    EXPECT_FALSE(wrong.load());
}

TEST_F(CameraEvents, TheDriverKeepsTheEventAfterTheCallerClosedItsHandle) {
    HANDLE other = CreateEventA(nullptr, FALSE, FALSE, "TessvidEventA30");
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(CloseHandle(event));
    event = nullptr;
    test::turn(1);
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_OBJECT_0);
    CloseHandle(other);
}

TEST_F(CameraEvents, UnregisteringStopsTheSignalsAndClosingTheFileForgetsTheWindow) {
    ASSERT_TRUE(sendWords(device, kIoctlUnregisterEvent, {kWindow}));
    test::pressShutter(1);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    ASSERT_TRUE(sendWords(device, kIoctlRegisterEvent, {kWindow, HandleToULong(event)}));
    ASSERT_TRUE(sendWords(device, kIoctlEnableNotify, {kWindow, kNotifyShutter}));
    CloseHandle(device);
    device = open();
    test::pressShutter(1);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(CameraEvents, ARegistrationNeedsAnEventHandleOfTheProcess) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    for (std::uint32_t handle : {0u, 0xFFFFFFF0u, HandleToULong(mutex)}) {
        SetLastError(0);
        EXPECT_FALSE(sendWords(device, kIoctlRegisterEvent, {0xB00, handle}));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    CloseHandle(mutex);
}

} // namespace
} // namespace glimmercam::testing
