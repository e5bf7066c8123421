// Notifications: per window, per kind, in order, with the event signalled while any is
// pending.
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
    h->model.turn(std::nullopt);
    EXPECT_EQ(next(9), (Pair{kNotifyDirection, 1}));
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

TEST_F(CameraNotifications, AFullQueueDropsItsOldestNotice) {
    listen(8, {kNotifyShutter});
    for (std::uint32_t i = 0; i < Notifications::kMaxQueue + 3; ++i) {
        h->model.pressShutter(i);
    }
    EXPECT_EQ(h->model.pendingNotifications(8), Notifications::kMaxQueue);
    EXPECT_EQ(next(8), (Pair{kNotifyShutter, 3}));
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
