// Timers on the virtual clock: WM_TIMER when due, never before, with no real-time wait.
#include <chrono>
#include <vector>

#include "platform/clock.h"
#include "window_fixture.h"

namespace usertest {
namespace {

using TimerTest = WindowTest;

TEST_F(TimerTest, ATimerFiresWhenDueAndAgainEveryInterval) {
    platform::ScopedVirtualClock clock;
    HWND window = createTop("Timer", WS_POPUP, 0, 0, 10, 10);
    ASSERT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "not due yet";
    clock->advance(99);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    clock->advance(1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "one message per period";

    // Missed periods are not made up for.
    clock->advance(1000);
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
    clock->advance(1000);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(TimerTest, AMessageLoopWaitingOnlyForATimerGetsItWithoutWaitingInRealTime) {
    platform::ScopedVirtualClock clock;
    HWND window = createTop("Loop", WS_POPUP, 0, 0, 10, 10);
    int ticks = 0;
    onMessage(window, [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER && ++ticks == 3) {
            KillTimer(hwnd, 1);
            PostQuitMessage(0);
        }
        return std::nullopt;
    });
    const auto start = clock->nowMs();
    const auto realStart = std::chrono::steady_clock::now();
    SetTimer(window, 1, 10000, nullptr);
    runLoop();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(clock->nowMs() - start, 30000u);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(5));
}

TEST_F(TimerTest, PostedMessagesAndPaintComeBeforeATimerThatIsDue) {
    platform::ScopedVirtualClock clock;
    HWND window = createTop("Order", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    pump();
    SetTimer(window, 1, 10, nullptr);
    clock->advance(10);
    InvalidateRect(window, nullptr, FALSE);
    PostMessageA(window, WM_USER, 0, 0);
    MSG msg;
    std::vector<UINT> order;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(TimerTest, AThreadTimerRunsItsProcedureWhenDispatched) {
    platform::ScopedVirtualClock clock;
    static std::vector<UINT_PTR> fired;
    fired.clear();
    const UINT_PTR id =
        SetTimer(nullptr, 0, 50, [](HWND window, UINT message, UINT_PTR timer, DWORD) {
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
            fired.push_back(timer);
        });
    ASSERT_NE(id, 0u);
    clock->advance(50);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(fired, (std::vector<UINT_PTR>{id}));
    EXPECT_TRUE(KillTimer(nullptr, id));
}

} // namespace
} // namespace usertest
