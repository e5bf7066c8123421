// Power and session notices reaching the windows, and the keep-awake request.
#include <atomic>
#include <thread>

#include "platform/session.h"
#include "win/power.h"
#include "window_fixture.h"

namespace usertest {
namespace {

using SessionTest = WindowTest;
using platform::session::Answer;

TEST_F(SessionTest, APowerNoticeReachesEveryTopLevelWindowAndCollectsTheAnswers) {
    HWND main = createTop("Main", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND hidden = createTop("Hidden", WS_POPUP, 0, 0, 10, 10);
    HWND child = createChild(main, 1, WS_VISIBLE, 0, 0, 5, 5);
    onMessage(main, [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_POWERBROADCAST && wParam == PBT_APMQUERYSUSPEND) {
            return BROADCAST_QUERY_DENY;
        }
        return std::nullopt;
    });
    const auto answers = platform::session::powerBroadcast(PBT_APMQUERYSUSPEND);
    ASSERT_EQ(answers.size(), 2u) << "top-level windows only, hidden ones too";
    for (const Answer& answer : answers) {
        EXPECT_EQ(answer.result, answer.window == main ? BROADCAST_QUERY_DENY : TRUE);
    }
    EXPECT_TRUE(journal().messagesOf(child).empty() ||
                journal().messagesOf(child).back() != WM_POWERBROADCAST);
    const auto resumed = platform::session::powerBroadcast(PBT_APMRESUMESUSPEND, 0);
    const auto delivered = journal().deliveriesOf(WM_POWERBROADCAST);
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered.back().wParam, static_cast<WPARAM>(PBT_APMRESUMESUSPEND));
    EXPECT_NE(hidden, main);
    EXPECT_EQ(resumed.size(), 2u);
}

TEST_F(SessionTest, AnEndSessionQueryStopsAtTheFirstRefusalAndTellsTheOutcome) {
    HWND first = createTop("First", WS_POPUP, 0, 0, 10, 10);
    HWND second = createTop("Second", WS_POPUP, 0, 0, 10, 10);
    // The walk is top first: second, then first.
    onMessage(second, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_QUERYENDSESSION) {
            return FALSE;
        }
        return std::nullopt;
    });
    auto answers = platform::session::queryEndSession(ENDSESSION_LOGOFF);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].window, second);
    EXPECT_TRUE(journal().messagesOf(first).back() != WM_QUERYENDSESSION);
    auto ends = journal().deliveriesOf(WM_ENDSESSION);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].wParam, static_cast<WPARAM>(FALSE)) << "the session goes on";
    EXPECT_EQ(static_cast<DWORD>(ends[0].lParam), ENDSESSION_LOGOFF);

    clearHandlers();
    journal().clear();
    answers = platform::session::queryEndSession(0);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].result, TRUE) << "the default answer lets the session end";
    ends = journal().deliveriesOf(WM_ENDSESSION);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(SessionTest, ANoticeInjectedFromAnotherThreadIsHandledInsideTheWindowsLoop) {
    HWND window = createTop("Looping", WS_POPUP, 0, 0, 10, 10);
    const DWORD loopThread = GetCurrentThreadId();
    std::atomic<DWORD> handledOn{0};
    onMessage(window, [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_POWERBROADCAST) {
            handledOn = GetCurrentThreadId();
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
            return 77;
        }
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
        }
        return std::nullopt;
    });
    std::vector<Answer> answers;
    std::thread injector([&] { answers = platform::session::powerBroadcast(PBT_APMSUSPEND); });
    runLoop();
    injector.join();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, 77);
    EXPECT_EQ(handledOn.load(), loopThread);
}

TEST_F(SessionTest, TheKeepAwakeRequestIsRememberedPerThreadUntilItEnds) {
    const DWORD self = GetCurrentThreadId();
    const DWORD awake = ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;
    SetThreadExecutionState(ES_CONTINUOUS);
    EXPECT_EQ(SetThreadExecutionState(awake), ES_CONTINUOUS);
    EXPECT_EQ(platform::session::executionState(self), awake);
    EXPECT_TRUE(platform::session::keepAwakeRequested());
    EXPECT_EQ(SetThreadExecutionState(ES_DISPLAY_REQUIRED), awake) << "a one-time nudge";
    EXPECT_EQ(platform::session::executionState(self), awake) << "changes nothing kept";
    EXPECT_EQ(SetThreadExecutionState(0x100), 0u) << "unknown flags fail";
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), awake);
    EXPECT_EQ(platform::session::executionState(self), ES_CONTINUOUS);
    EXPECT_FALSE(platform::session::keepAwakeRequested());

    std::atomic<DWORD> worker{0};
    std::thread thread([&] {
        worker = GetCurrentThreadId();
        SetThreadExecutionState(awake);
    });
    thread.join();
    EXPECT_EQ(platform::session::executionState(worker), ES_CONTINUOUS) << "ended with its thread";
    EXPECT_FALSE(platform::session::keepAwakeRequested());
}

} // namespace
} // namespace usertest
