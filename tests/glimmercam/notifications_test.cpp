// Notifications: per window, per kind, in order, with the event signalled while any is
// pending.
#include <future>
#include <utility>

#include <gtest/gtest.h>

#include "support/fresh_root.h"

#include "model_harness.h"

namespace glimmercam {
namespace {

using testing::ModelHarness;

class CameraNotifications : public testsupport::PlatformTest {
  protected:
    // Registers a window with an event of its own and enables the given kinds.
    std::shared_ptr<testing::CountingEvent>
    listen(std::uint32_t window, std::vector<std::uint32_t> kinds, std::uint64_t owner = 1) {
        auto event = h->event(window + 1000);
        EXPECT_EQ(h->send(kIoctlRegisterEvent, ModelHarness::words(window, window + 1000), 0, owner)
                      .reply.error,
                  0u);
        for (auto kind : kinds) {
            EXPECT_EQ(h->send(kIoctlEnableNotify, ModelHarness::words(window, kind), 0, owner)
                          .reply.error,
                      0u);
        }
        return event;
    }
    // {kind, value}, or {error, 0} when the read is refused.
    std::pair<std::uint32_t, std::uint32_t> next(std::uint32_t window) {
        auto r = h->send(kIoctlReadNotify, ModelHarness::word(window), 8);
        if (r.reply.error != 0) {
            return {r.reply.error, 0};
        }
        auto at = [&](int i) {
            return static_cast<std::uint32_t>(r.output[i] | r.output[i + 1] << 8 |
                                              r.output[i + 2] << 16 | r.output[i + 3] << 24);
        };
        return {at(0), at(4)};
    }

    std::unique_ptr<ModelHarness> h = ModelHarness::settled();
};

using Pair = std::pair<std::uint32_t, std::uint32_t>;

TEST_F(CameraNotifications, QueueInOrderAndSignalWhileAnyIsPending) {
    auto event = listen(0xA30, {kNotifyShutter, kNotifyDirection});
    h->model.pressShutter(1);
    h->model.turn(1);
    h->model.pressShutter(7);
    EXPECT_EQ(event->signals, 3);
    EXPECT_EQ(next(0xA30), (Pair{kNotifyShutter, 1}));
    EXPECT_EQ(event->signals, 4) << "signalled again: two remain";
    EXPECT_EQ(next(0xA30), (Pair{kNotifyDirection, 1}));
    EXPECT_EQ(event->signals, 5);
    EXPECT_EQ(next(0xA30), (Pair{kNotifyShutter, 7}));
    EXPECT_EQ(event->signals, 5) << "nothing left: no further signal";
    EXPECT_EQ(next(0xA30), (Pair{ERROR_NO_MORE_ITEMS, 0}));
}

TEST_F(CameraNotifications, OnlyEnabledKindsReachAWindow) {
    auto both = listen(1, {kNotifyShutter, kNotifyDirection});
    auto shutterOnly = listen(2, {kNotifyShutter});
    auto none = listen(3, {});
    h->model.turn(1);
    h->model.pressShutter(5);
    EXPECT_EQ(h->model.pendingNotifications(1), 2u);
    EXPECT_EQ(h->model.pendingNotifications(2), 1u);
    EXPECT_EQ(h->model.pendingNotifications(3), 0u);
    EXPECT_EQ(none->signals, 0);
    EXPECT_EQ(next(2), (Pair{kNotifyShutter, 5}));
    EXPECT_EQ(next(1), (Pair{kNotifyDirection, 1}));
}

TEST_F(CameraNotifications, ShutterValuesPassThroughAndTurningReportsEdgesOnly) {
    listen(9, {kNotifyShutter, kNotifyDirection});
    for (std::uint32_t value : {0u, 1u, 5u, 7u, 0xFFFFFFFFu}) {
        h->model.pressShutter(value);
        EXPECT_EQ(next(9), (Pair{kNotifyShutter, value}));
    }
    h->model.turn(0); // already facing 0
    EXPECT_EQ(h->model.pendingNotifications(9), 0u);
    h->model.turn(std::nullopt);
    EXPECT_EQ(next(9), (Pair{kNotifyDirection, 1}));
    h->model.turn(std::nullopt);
    EXPECT_EQ(next(9), (Pair{kNotifyDirection, 0}));
}

TEST_F(CameraNotifications, UnregisterForgetsTheWindowAndItsQueue) {
    listen(4, {kNotifyShutter});
    h->model.pressShutter(1);
    EXPECT_EQ(h->send(kIoctlUnregisterEvent, ModelHarness::word(4), 0).reply.error, 0u);
    EXPECT_EQ(next(4).first, ERROR_INVALID_PARAMETER);
    // Registering again starts from nothing: no kinds, no queue.
    auto event = listen(4, {});
    h->model.pressShutter(1);
    EXPECT_EQ(h->model.pendingNotifications(4), 0u);
    EXPECT_EQ(event->signals, 0);
    // Unregistering a window never registered is no error.
    EXPECT_EQ(h->send(kIoctlUnregisterEvent, ModelHarness::word(77), 0).reply.error, 0u);
}

TEST_F(CameraNotifications, ReRegisteringMovesPendingNoticesToTheNewEvent) {
    auto first = listen(5, {kNotifyDirection});
    h->model.turn(1);
    auto second = h->event(555);
    ASSERT_EQ(h->send(kIoctlRegisterEvent, ModelHarness::words(5, 555), 0).reply.error, 0u);
    EXPECT_EQ(second->signals, 1) << "a notice is waiting for it";
    h->model.turn(0);
    EXPECT_EQ(first->signals, 1);
    EXPECT_EQ(second->signals, 2);
}

TEST_F(CameraNotifications, ClosingAFileForgetsTheWindowsItRegistered) {
    listen(6, {kNotifyShutter}, /*owner=*/1);
    listen(7, {kNotifyShutter}, /*owner=*/2);
    h->model.closeOwner(1);
    h->model.pressShutter(1);
    EXPECT_EQ(next(6).first, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(next(7), (Pair{kNotifyShutter, 1}));
}

TEST_F(CameraNotifications, ABurstOfPressesArrivesWholeAndInOrder) {
    listen(8, {kNotifyShutter});
    for (std::uint32_t i = 0; i < 100; ++i) {
        h->model.pressShutter(i);
    }
    for (std::uint32_t i = 0; i < 100; ++i) {
        ASSERT_EQ(next(8), (Pair{kNotifyShutter, i})) << i;
    }
    EXPECT_EQ(h->model.status().droppedNotices, 0u);
}

TEST_F(CameraNotifications, ALaterDirectionReplacesOneStillPending) {
    listen(8, {kNotifyShutter, kNotifyDirection});
    h->model.turn(1);
    h->model.pressShutter(5);
    h->model.turn(0);
    h->model.pressShutter(7);
    h->model.turn(1);
    EXPECT_EQ(next(8), (Pair{kNotifyShutter, 5}));
    EXPECT_EQ(next(8), (Pair{kNotifyShutter, 7}));
    EXPECT_EQ(next(8), (Pair{kNotifyDirection, 1}));
    EXPECT_EQ(next(8), (Pair{ERROR_NO_MORE_ITEMS, 0}));
}

TEST_F(CameraNotifications, AFullQueueDropsItsOldestPressesAndCountsThem) {
    listen(8, {kNotifyShutter, kNotifyDirection});
    listen(9, {kNotifyDirection});
    h->model.turn(1);
    for (std::uint32_t i = 0; i < Notifications::kMaxQueue + 3; ++i) {
        h->model.pressShutter(i);
    }
    EXPECT_EQ(h->model.pendingNotifications(8), Notifications::kMaxQueue);
    EXPECT_EQ(h->model.status().droppedNotices, 4u);
    // The direction is kept; the presses that remain are the latest ones, in order.
    EXPECT_EQ(next(8), (Pair{kNotifyDirection, 1}));
    EXPECT_EQ(next(8), (Pair{kNotifyShutter, 4}));
    EXPECT_EQ(next(9), (Pair{kNotifyDirection, 1}));
}

// The reader's event, auto-reset as the platform's is, that looks at the model each time it is
// signalled: from another thread, so that it finds the model's lock taken while the signal is
// given under it.
class ProbingEvent final : public EventObject {
  public:
    ProbingEvent(const DeviceModel& model, std::uint32_t window) : model_(model), window_(window) {}
    void signal() override {
        const auto pending = std::async(std::launch::async, [this] {
                                 return model_.pendingUnlessLocked(window_);
                             }).get();
        if (pending) {
            ++unlockedSignals;
        }
        set = true;
    }
    // The reader's wait: true when a signal was there to consume.
    bool consume() { return std::exchange(set, false); }

    bool set = false;
    int unlockedSignals = 0;

  private:
    const DeviceModel& model_;
    const std::uint32_t window_;
};

// A flood of presses against a reader that wakes at every possible point between them: each
// signal comes under the driver's lock and only while something is pending, so no read the
// signal starts finds the queue empty.
TEST_F(CameraNotifications, AFloodNeverWakesAReaderToAnEmptyQueue) {
    constexpr std::uint32_t kWindow = 0xA30;
    auto event = std::make_shared<ProbingEvent>(h->model, kWindow);
    h->events[4000] = event;
    ASSERT_EQ(h->send(kIoctlRegisterEvent, ModelHarness::words(kWindow, 4000), 0).reply.error, 0u);
    ASSERT_EQ(
        h->send(kIoctlEnableNotify, ModelHarness::words(kWindow, kNotifyShutter), 0).reply.error,
        0u);
    int emptyReads = 0;
    std::uint32_t delivered = 0;
    auto wakeAndRead = [&] {
        if (!event->consume()) {
            return;
        }
        const auto notice = next(kWindow);
        if (notice.first != kNotifyShutter) {
            ++emptyReads;
        } else {
            EXPECT_GE(notice.second, delivered) << "in order";
            delivered = notice.second + 1;
        }
        EXPECT_EQ(event->set, h->model.pendingNotifications(kWindow) > 0)
            << "signalled exactly while something is pending";
    };
    constexpr std::uint32_t kPresses = 2000;
    for (std::uint32_t i = 0; i < kPresses; ++i) {
        h->model.pressShutter(i);
        // Between presses the reader gets no turn, one or several, by a fixed pattern.
        for (std::uint32_t turns = (i * 7) % 5; turns > 0; --turns) {
            wakeAndRead();
        }
    }
    while (event->set) {
        wakeAndRead();
    }
    EXPECT_EQ(emptyReads, 0);
    EXPECT_EQ(event->unlockedSignals, 0) << "every signal is given under the driver's lock";
    EXPECT_EQ(h->model.pendingNotifications(kWindow), 0u);
    EXPECT_EQ(delivered, kPresses);
}

TEST_F(CameraNotifications, TheWindowTableIsBounded) {
    for (std::uint32_t w = 0; w < Notifications::kMaxWindows; ++w) {
        listen(100 + w, {});
    }
    h->event(50000);
    EXPECT_EQ(h->send(kIoctlRegisterEvent, ModelHarness::words(99999, 50000), 0).reply.error,
              ERROR_NOT_ENOUGH_MEMORY);
    // A registered window may still register again.
    EXPECT_EQ(h->send(kIoctlRegisterEvent, ModelHarness::words(100, 50000), 0).reply.error, 0u);
}

} // namespace
} // namespace glimmercam
