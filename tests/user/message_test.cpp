// Posting, peeking, dispatching and registered messages on one thread.
#include <thread>

#include "window_fixture.h"

namespace usertest {
namespace {

using MessageTest = WindowTest;

const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

TEST_F(MessageTest, PostedMessagesArriveInOrderAndQuitComesAfterThemAll) {
    HWND window = create();
    journal().clear();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(PostMessageA(window, WM_USER + i, i, -i));
    }
    PostQuitMessage(7);
    ASSERT_TRUE(PostMessageA(window, WM_USER + 5, 5, -5)); // posted after the quit request

    EXPECT_EQ(runLoop(), 7u);
    const auto deliveries = journal().all();
    ASSERT_EQ(deliveries.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(deliveries[i].window, window);
        EXPECT_EQ(deliveries[i].message, static_cast<UINT>(WM_USER + i));
        EXPECT_EQ(deliveries[i].wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(deliveries[i].lParam, -i);
    }
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit was taken once";
    DestroyWindow(window);
}

TEST_F(MessageTest, QuitPassesAnyRangeFilterAndStaysUntilRemoved) {
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(GetMessageA(&msg, nullptr, WM_USER, WM_USER), FALSE);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

struct FilterCase {
    const char* name;
    int window; // index into the windows below, -1 none, -2 thread messages only
    UINT first;
    UINT last;
    std::vector<int> taken; // indexes of the posts below, in order
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class PeekFilterTest : public MessageTest, public ::testing::WithParamInterface<FilterCase> {};

// Windows: 0 a top-level window, 1 its child, 2 another top-level window.
// Posts: 0 to window 0, 1 to the thread, 2 to window 1, 3 to window 2, 4 to window 0 (WM_APP).
TEST_P(PeekFilterTest, TakesWhatTheFilterAcceptsAndLeavesTheRestInOrder) {
    const FilterCase& c = GetParam();
    HWND windows[3];
    windows[0] = create();
    windows[1] = create(kRecordingClass, windows[0]);
    windows[2] = create();
    struct Post {
        HWND window;
        UINT message;
    };
    const Post posts[] = {{windows[0], WM_USER + 1},
                          {nullptr, WM_USER + 2},
                          {windows[1], WM_USER + 3},
                          {windows[2], WM_USER + 4},
                          {windows[0], WM_APP + 5}};
    for (std::size_t i = 0; i < std::size(posts); ++i) {
        ASSERT_TRUE(PostMessageA(posts[i].window, posts[i].message, i, 0));
    }

    HWND filter = c.window >= 0 ? windows[c.window] : c.window == -2 ? kThreadOnly : nullptr;
    std::vector<int> taken;
    MSG msg;
    while (PeekMessageA(&msg, filter, c.first, c.last, PM_REMOVE)) {
        EXPECT_EQ(msg.hwnd, posts[msg.wParam].window);
        taken.push_back(static_cast<int>(msg.wParam));
    }
    EXPECT_EQ(taken, c.taken);

    std::vector<int> left;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        left.push_back(static_cast<int>(msg.wParam));
    }
    std::vector<int> expectedLeft;
    for (int i = 0; i < static_cast<int>(std::size(posts)); ++i) {
        if (std::find(c.taken.begin(), c.taken.end(), i) == c.taken.end()) {
            expectedLeft.push_back(i);
        }
    }
    EXPECT_EQ(left, expectedLeft);
    DestroyWindow(windows[0]);
    DestroyWindow(windows[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, PeekFilterTest,
    ::testing::Values(FilterCase{"Everything", -1, 0, 0, {0, 1, 2, 3, 4}},
                      FilterCase{"WindowAndChild", 0, 0, 0, {0, 2, 4}},
                      FilterCase{"ChildOnly", 1, 0, 0, {2}},
                      FilterCase{"OtherWindow", 2, 0, 0, {3}},
                      FilterCase{"ThreadMessagesOnly", -2, 0, 0, {1}},
                      FilterCase{"Range", -1, WM_USER + 2, WM_USER + 3, {1, 2}},
                      FilterCase{"WindowAndRange", 0, WM_APP, WM_APP + 10, {4}},
                      FilterCase{"NothingInRange", -1, WM_USER + 50, WM_USER + 60, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageTest, PeekWithoutRemoveLeavesTheMessageAndDispatchAnswersTheProcedure) {
    HWND window = create();
    ASSERT_TRUE(PostMessageA(window, kEcho, 21, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, kEcho);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    journal().clear();
    EXPECT_EQ(DispatchMessageA(&msg), 42);
    EXPECT_EQ(journal().messagesOf(window), std::vector<UINT>{kEcho});
    DestroyWindow(window);
}

TEST_F(MessageTest, ThreadMessagesCarryNoWindowAndAreNotDispatchedToOne) {
    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 1, 0));
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 2, 2, 0));
    MSG msg;
    for (UINT expected : {WM_USER + 1u, WM_USER + 2u}) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, nullptr);
        EXPECT_EQ(msg.message, expected);
        EXPECT_EQ(DispatchMessageA(&msg), 0);
    }
    EXPECT_TRUE(journal().all().empty());
}

TEST_F(MessageTest, PostThreadMessageFailsForAThreadWithoutAQueueOrOneThatEnded) {
    DWORD withoutQueue = 0;
    std::thread([&] { withoutQueue = GetCurrentThreadId(); }).join();
    DWORD ended = 0;
    std::thread([&] {
        ended = GetCurrentThreadId();
        EXPECT_TRUE(PostThreadMessageA(ended, WM_USER, 0, 0)); // its queue, left unread
    }).join();
    for (DWORD thread : {withoutQueue, ended}) {
        SetLastError(0);
        EXPECT_FALSE(PostThreadMessageA(thread, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    }
}

TEST_F(MessageTest, SendToAWindowOfTheSameThreadCallsItsProcedureAtOnce) {
    HWND window = create();
    journal().clear();
    EXPECT_EQ(SendMessageA(window, kEcho, 21, 0), 42);
    EXPECT_EQ(journal().messagesOf(window), std::vector<UINT>{kEcho});
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        << "nothing went through the queue";
    DestroyWindow(window);

    EXPECT_EQ(SendMessageA(window, kEcho, 21, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageTest, MessagesForADestroyedWindowAreDroppedAndNeverReachANewWindow) {
    HWND old = create();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PostMessageA(old, WM_USER + i, 0, 0));
    }
    DestroyWindow(old);
    EXPECT_FALSE(PostMessageA(old, WM_USER + 3, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

    HWND fresh = create();
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(PostMessageA(old, WM_USER + 4, 0, 0));
    journal().clear();
    EXPECT_EQ(pump(), 0) << "what was queued for the old window went with it";
    EXPECT_TRUE(journal().all().empty());
    DestroyWindow(fresh);
}

TEST_F(MessageTest, ReadingWithAFilterOfAnUnknownWindowFails) {
    MSG msg;
    const HWND unknown = reinterpret_cast<HWND>(0x7FFF0000);
    EXPECT_EQ(GetMessageA(&msg, unknown, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PeekMessageA(&msg, unknown, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, RegisteredMessagesAreNumberedFromC000OnePerNameInAnyCase) {
    const UINT event = RegisterWindowMessageA("TessvidEvent");
    const UINT error = RegisterWindowMessageA("TsError");
    EXPECT_GE(event, 0xC000u);
    EXPECT_LE(event, 0xFFFFu);
    EXPECT_GE(error, 0xC000u);
    EXPECT_NE(event, error);
    EXPECT_EQ(RegisterWindowMessageA("TESSVIDEVENT"), event);
    EXPECT_EQ(RegisterWindowMessageA("tessvidevent"), event);

    UINT elsewhere = 0;
    std::thread([&] { elsewhere = RegisterWindowMessageA("TessvidEvent"); }).join();
    EXPECT_EQ(elsewhere, event);

    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
    EXPECT_EQ(RegisterWindowMessageA(std::string(256, 'x').c_str()), 0u);
}

} // namespace
} // namespace usertest
