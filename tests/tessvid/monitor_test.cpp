#include <atomic>
#include <thread>

#include "camera_fixture.h"
#include "property_filter.h"
#include "tessvid.h"

namespace tessvidtest {
namespace {

using namespace glimmercam;

class MonitorTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        TS_ShutterFreeze(nullptr, 0);
        TS_SetMirrorInObverse(0);
        handle_ = TS_Open(window_.get(), 0);
        ASSERT_NE(handle_, nullptr);
        platform::resetOverlay();
    }
    void TearDown() override {
        if (handle_ != nullptr) {
            EXPECT_EQ(TS_Close(handle_), TRUE);
        }
        TS_ShutterFreeze(nullptr, 0);
        TS_SetMirrorInObverse(0);
        CameraTest::TearDown();
    }
    // The code posted with "TessvidEvent" for the next notification.
    WPARAM nextCode() {
        const auto messages = window_.take(handle_->eventMessage, 1);
        if (messages.empty()) {
            return ~WPARAM{0};
        }
        EXPECT_EQ(messages[0].lParam, 0);
        return messages[0].wParam;
    }
    static std::vector<DWORD> escapes() {
        std::vector<DWORD> codes;
        for (const auto& e : platform::takeOverlayEscapeLog()) {
            codes.push_back(e.code);
        }
        return codes;
    }

    MessageWindow window_;
    TsCamera* handle_ = nullptr;
};

struct EventCase {
    const char* name;
    bool freeze;
    bool mirror;
    bool shutter; // else a turn
    std::uint32_t value;
    WPARAM code;
    std::vector<DWORD> escapes;
};

TEST_F(MonitorTest, NotificationsBecomeCodesAndTheModesAddEscapes) {
    const EventCase cases[] = {
        {"shutter 0", false, false, true, 0, 4, {}},
        {"shutter 0 frozen", true, false, true, 0, 4, {32}},
        {"shutter 1", true, true, true, 1, 3, {}},
        {"shutter 5", false, true, true, 5, 1, {}},
        {"shutter 5 frozen, no target", true, false, true, 5, 1, {16}},
        {"shutter 7", true, false, true, 7, 2, {}},
        {"shutter 3", true, false, true, 3, 0, {}},
        {"shutter 8", false, false, true, 8, 0, {}},
        // The camera starts facing direction 0; each turn is a real change.
        {"turn to 1 mirrored", true, true, false, 1, 6, {2}},
        {"turn to 0 mirrored", false, true, false, 0, 5, {1}},
        {"turn to 1", false, false, false, 1, 6, {}},
        {"turn to 0", true, false, false, 0, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TS_ShutterFreeze(nullptr, c.freeze);
        TS_SetMirrorInObverse(c.mirror);
        escapes(); // the modes' own escapes are not the worker's
        if (c.shutter) {
            test::pressShutter(c.value);
        } else {
            test::turn(static_cast<std::uint8_t>(c.value));
        }
        EXPECT_EQ(nextCode(), c.code);
        EXPECT_EQ(escapes(), c.escapes);
    }
}

TEST_F(MonitorTest, FreezeWithATargetCapturesBeforeItFreezes) {
    auto filter = platform::makeComObject<PropertyFilter>();
    TS_ShutterFreeze(filter.get(), 1);
    escapes();
    test::pressShutter(5);
    EXPECT_EQ(nextCode(), 1u);
    const auto calls = filter->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].set);
    EXPECT_EQ(calls[0].id, 0u);
    EXPECT_EQ(calls[0].escapesBefore, 0u);
    EXPECT_EQ(escapes(), std::vector<DWORD>{16});

    // Freeze off forgets the target.
    TS_ShutterFreeze(filter.get(), 0);
    test::pressShutter(5);
    EXPECT_EQ(nextCode(), 1u);
    EXPECT_EQ(filter->calls().size(), 1u);
    EXPECT_TRUE(escapes().empty());
}

TEST_F(MonitorTest, RefusedReadPostsTsErrorOncePerSignal) {
    test::refuseCode(kIoctlReadNotify, 1);
    test::pressShutter(1);
    const auto errors = window_.take(handle_->errorMessage, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].wParam, 0u);
    EXPECT_EQ(errors[0].lParam, 1);
    // The worker goes on: the next signal reads both pending notifications in order.
    test::pressShutter(7);
    EXPECT_EQ(nextCode(), 3u);
    EXPECT_EQ(nextCode(), 2u);
    EXPECT_TRUE(window_.takeQueued(handle_->errorMessage).empty());
}

TEST_F(MonitorTest, AFloodArrivesCompleteAndInOrder) {
    constexpr int kCount = 100000;
    const std::uint32_t values[] = {0, 1, 5, 7};
    const WPARAM codes[] = {4, 3, 1, 2};
    // A camera's notification queue is bounded; keep the presses within it.
    const std::uint32_t key = handle_->window;
    std::thread camera([&] {
        for (int i = 0; i < kCount; ++i) {
            while (test::pendingNotifications(key) >= 16) {
                std::this_thread::yield();
            }
            test::pressShutter(values[i % 4]);
        }
    });
    const auto messages = window_.take(handle_->eventMessage, kCount);
    camera.join();
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(messages[i].wParam, codes[i % 4]) << "message " << i;
    }
}

TEST_F(MonitorTest, ABurstOfPressesArrivesWholeAndInOrder) {
    const std::uint32_t values[] = {0, 1, 5, 7};
    const WPARAM codes[] = {4, 3, 1, 2};
    for (int i = 0; i < 100; ++i) {
        test::pressShutter(values[i % 4]);
    }
    const auto messages = window_.take(handle_->eventMessage, 100);
    ASSERT_EQ(messages.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(messages[i].wParam, codes[i % 4]) << "message " << i;
    }
    EXPECT_EQ(test::status().droppedNotices, 0u);
}

// Presses faster than the worker reads: what the driver could not keep is counted, everything
// else arrives, and no read the driver's signal starts finds nothing to read.
TEST_F(MonitorTest, AFloodOfPressesPostsNoTsError) {
    constexpr std::uint64_t kPresses = 20000;
    for (std::uint64_t i = 0; i < kPresses; ++i) {
        test::pressShutter(7);
    }
    const std::uint64_t dropped = test::status().droppedNotices;
    EXPECT_EQ(window_.take(handle_->eventMessage, kPresses - dropped).size(), kPresses - dropped);
    // The worker handles notifications one after another: once this one is in, it has been
    // through every wake-up the flood gave it.
    test::pressShutter(1);
    EXPECT_EQ(nextCode(), 3u);
    EXPECT_TRUE(window_.takeQueued(handle_->errorMessage).empty());
}

TEST_F(MonitorTest, NothingIsPostedAfterCloseReturns) {
    std::atomic<bool> running{true};
    std::thread camera([&] {
        while (running) {
            test::pressShutter(7);
        }
    });
    window_.take(handle_->eventMessage, 100);
    const UINT message = handle_->eventMessage;
    ASSERT_EQ(TS_Close(handle_), TRUE);
    handle_ = nullptr;
    window_.takeQueued(message);
    // The camera keeps pressing; nobody may post any more.
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::yield();
    }
    running = false;
    camera.join();
    EXPECT_TRUE(window_.takeQueued(message).empty());
    EXPECT_EQ(platform::takenDeviceContexts(), 0u);
}

TEST_F(MonitorTest, ClosingWithNothingArrivingEndsTheWorkerAndGivesItsDeviceContextBack) {
    ASSERT_EQ(TS_Close(handle_), TRUE);
    handle_ = nullptr;
    EXPECT_EQ(platform::takenDeviceContexts(), 0u);
    EXPECT_TRUE(test::unload());
}

} // namespace
} // namespace tessvidtest
