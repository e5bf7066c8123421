// Messages between threads: posts from workers, floods, sends both ways, and windows that go
// away while other threads still talk to them.
#include <atomic>
#include <barrier>
#include <future>
#include <thread>

#include "platform/input.h"
#include "window_fixture.h"

namespace usertest {
namespace {

using CrossThreadTest = WindowTest;

// A thread that owns one window and runs its message loop until the window is destroyed (the
// class must end the loop on WM_DESTROY).
class WindowThread {
  public:
    // Blocks until the new thread has created its window, so window() is usable as soon as the
    // constructor returns; the promise carries the handle out of the thread that owns the window.
    explicit WindowThread(const char* className = kRelayClass) {
        std::promise<HWND> created;
        auto future = created.get_future();
        thread_ = std::thread([this, className, &created] {
            // Written before set_value, and future.get() in the constructor waits for set_value,
            // so threadId() read from the constructing thread sees this value.
            threadId_ = GetCurrentThreadId();
            created.set_value(CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                              nullptr, nullptr));
            // Only the creating thread reads this window's messages, so the loop has to run here;
            // it returns once the window is destroyed.
            runLoop();
        });
        window_ = future.get();
    }
    ~WindowThread() {
        // Only the owner thread may destroy the window, so a close is posted instead of calling
        // DestroyWindow here; join then waits for the loop to end after the destruction.
        PostMessageA(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND window() const { return window_; }
    DWORD threadId() const { return threadId_; }

  private:
    std::thread thread_;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
};

TEST_F(CrossThreadTest, PostsFromAWorkerReachTheWindowInItsOwnThreadInOrder) {
    // runLoop below only returns once the window is destroyed by the worker's final WM_CLOSE.
    HWND window = create(kQuitOnDestroyClass);
    journal().clear();
    std::thread worker([window] {
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(PostMessageA(window, WM_USER + i, i, 0));
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    // The worker's posts are read here, on the window's own thread, not on the thread that posted
    // them.
    runLoop();
    worker.join();

    const auto deliveries = journal().all();
    ASSERT_EQ(deliveries.size(), 13u); // ten, WM_CLOSE, WM_DESTROY, WM_NCDESTROY
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(deliveries[i].message, static_cast<UINT>(WM_USER + i));
        // Each delivery is recorded on the reading thread, not on the worker that posted it.
        EXPECT_EQ(deliveries[i].threadId, GetCurrentThreadId());
    }
    EXPECT_EQ(deliveries[10].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(CrossThreadTest, AFloodOfPostsFromAnotherThreadArrivesWholeAndInOrder) {
    // The test expects every one of these posts to be accepted, so a queue that refused posts once
    // it held many would fail it.
    constexpr WPARAM kCount = 100000;
    HWND window = create(kQuitOnDestroyClass);
    // Incremented by the worker and read here only after the join.
    std::atomic<WPARAM> refused{0};
    std::thread worker([&] {
        for (WPARAM i = 0; i < kCount; ++i) {
            if (!PostMessageA(window, WM_USER, i, 0)) {
                ++refused;
            }
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    WPARAM next = 0;
    WPARAM outOfOrder = 0;
    MSG msg;
    // next counts the WM_USER posts in the order they arrive; each must carry its own position as
    // wParam, e.g. the fifth arrives with wParam 4, or outOfOrder grows.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_USER) {
            outOfOrder += msg.wParam != next ? 1 : 0;
            ++next;
        }
        DispatchMessageA(&msg);
    }
    worker.join();
    EXPECT_EQ(refused.load(), 0u);
    // next reaches kCount only if every accepted post was read before the loop ended.
    EXPECT_EQ(next, kCount);
    EXPECT_EQ(outOfOrder, 0u);
}

TEST_F(CrossThreadTest, SendToAnotherThreadRunsThereAndAnswersTheReceiversResult) {
    // From a worker to this thread's window, handled inside this thread's message loop.
    HWND window = create(kQuitOnDestroyClass);
    // Written on the worker and read here after the join.
    std::atomic<LRESULT> answer{0};
    std::thread worker([&] {
        // The worker waits in SendMessageA until this thread handles kEcho in runLoop below; the
        // test expects twice wParam back, so 21 gives 42.
        answer = SendMessageA(window, kEcho, 21, 0);
        // Posted only after the send has returned, so the echo is handled before the window closes
        // and runLoop returns.
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    runLoop();
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    auto echoes = journal().deliveriesOf(kEcho);
    ASSERT_EQ(echoes.size(), 1u);
    EXPECT_EQ(echoes[0].threadId, GetCurrentThreadId());

    // From this thread to a worker's window.
    journal().clear();
    // Constructed after the journal is cleared, so only this send's delivery is counted; its
    // destructor closes the window at the end of the test.
    WindowThread other(kQuitOnDestroyClass);
    // This thread waits while the worker's loop handles the send; 5 gives 10.
    EXPECT_EQ(SendMessageA(other.window(), kEcho, 5, 0), 10);
    echoes = journal().deliveriesOf(kEcho);
    ASSERT_EQ(echoes.size(), 1u);
    EXPECT_EQ(echoes[0].threadId, other.threadId());
    // Rules out a pass where both thread ids name this thread.
    EXPECT_NE(other.threadId(), GetCurrentThreadId());
}

TEST_F(CrossThreadTest, ASendAnsweredBySendingBackDoesNotDeadlock) {
    HWND mine = create(kRelayClass);
    WindowThread other;
    // Six hops: other, mine, other, mine, other, mine, other answers 100.
    EXPECT_EQ(SendMessageA(other.window(), kRelay, 6, reinterpret_cast<LPARAM>(mine)), 106);
    // The send only returned because the relays aimed at mine were handled inside this thread's
    // wait, as this thread runs no loop in the meantime.
    const auto hops = journal().deliveriesOf(kRelay);
    ASSERT_EQ(hops.size(), 7u);
    for (std::size_t i = 0; i < hops.size(); ++i) {
        // Even indices are the other window's, since the first send lands there and the hops
        // alternate.
        const bool theirs = i % 2 == 0;
        EXPECT_EQ(hops[i].window, theirs ? other.window() : mine);
        EXPECT_EQ(hops[i].threadId, theirs ? other.threadId() : GetCurrentThreadId());
    }
    // mine belongs to this thread and is destroyed here; other's window is closed by its
    // destructor.
    DestroyWindow(mine);
}

TEST_F(CrossThreadTest, TwoThreadsSendingToEachOtherAtOnceBothGetTheirAnswers) {
    HWND mine = create(kRelayClass);
    // The barrier starts both sends together, so each thread is blocked in its own send while the
    // other's arrives.
    std::barrier together(2);
    std::promise<HWND> created;
    std::atomic<LRESULT> theirAnswer{0};
    std::thread worker([&] {
        // Created on the worker, so this window belongs to it and messages sent to it are handled
        // on the worker.
        HWND theirs = create(kRelayClass);
        // Handed over before the barrier, so the get() below never waits on it.
        created.set_value(theirs);
        together.arrive_and_wait();
        theirAnswer = SendMessageA(mine, kRelay, 3, reinterpret_cast<LPARAM>(theirs));
        // After its own send returns, the worker keeps serving its window until the WM_CLOSE
        // posted below ends the loop.
        runLoop();
    });
    HWND theirs = created.get_future().get();
    together.arrive_and_wait();
    // Three hops answer 103, the same value the worker expects for its own send.
    EXPECT_EQ(SendMessageA(theirs, kRelay, 3, reinterpret_cast<LPARAM>(mine)), 103);
    // Posted rather than sent, so this thread is not blocked while the worker closes its window.
    PostMessageA(theirs, WM_CLOSE, 0, 0);
    // The worker's own send may still be waiting for this thread: keep serving it.
    while (theirAnswer.load() == 0) {
        MSG msg;
        // Peek rather than GetMessage, so theirAnswer is checked again even when nothing is
        // queued.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        std::this_thread::yield();
    }
    // join waits until the worker's loop has ended after the posted WM_CLOSE.
    worker.join();
    EXPECT_EQ(theirAnswer.load(), 103);
    DestroyWindow(mine);
}

TEST_F(CrossThreadTest, OnlyTheOwnerDestroysAWindowAndPostsAfterwardsFail) {
    HWND window = nullptr;
    {
        WindowThread other(kQuitOnDestroyClass);
        window = other.window();
        // A call from another thread fails and leaves the window in place.
        EXPECT_FALSE(DestroyWindow(window));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_TRUE(IsWindow(window));
    } // closes the window from its own thread
    EXPECT_FALSE(IsWindow(window));
    // Once the owner has destroyed it, the handle names no window and the post fails with the
    // invalid-handle error instead of being queued.
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // A dead handle yields thread id 0.
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), 0u);
}

TEST_F(CrossThreadTest, WindowsOfAnEndedThreadVanishAndSendsToThemAnswerZero) {
    std::promise<HWND> created;
    std::atomic<bool> sending{false};
    DWORD ended = 0;
    std::thread worker([&] {
        ended = GetCurrentThreadId();
        // create() runs on the worker, so the window belongs to the worker thread.
        created.set_value(create());
        // Ends without ever reading its queue, perhaps with this thread's send waiting in it.
        while (!sending.load()) {
            std::this_thread::yield();
        }
    });
    HWND window = created.get_future().get();
    sending = true;
    // The test expects the send to come back with 0 once the owner thread ends, instead of
    // blocking; the echo is never handled, as the last check confirms.
    EXPECT_EQ(SendMessageA(window, kEcho, 1, 0), 0);
    worker.join();
    // The windows of an ended thread go with it.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(window, kEcho, 1, 0), 0);
    // A thread that has ended takes no posts either.
    EXPECT_FALSE(PostThreadMessageA(ended, WM_USER, 0, 0));
    EXPECT_TRUE(journal().deliveriesOf(kEcho).empty());
}

TEST_F(CrossThreadTest, PostsRacingWithDestructionNeverReachTheNextWindow) {
    // A message of its own, so the worker's posts can be told apart from other traffic in the
    // journal.
    constexpr UINT kMark = WM_USER + 7;
    HWND old = create();
    std::atomic<bool> started{false};
    std::atomic<DWORD> lastError{0};
    std::thread worker([&] {
        started = true;
        // Posts until the first failure, which comes once old is destroyed; the error is saved at
        // once, before another call can change it.
        while (PostMessageA(old, kMark, 0, 0)) {
        }
        lastError = GetLastError();
    });
    // Waits for the worker to run, so the reading below overlaps with its posting.
    while (!started.load()) {
        std::this_thread::yield();
    }
    // Some get through before the window goes, with the worker still posting.
    MSG msg;
    for (int i = 0; i < 100 && GetMessageA(&msg, nullptr, 0, 0) > 0; ++i) {
        DispatchMessageA(&msg);
    }
    DestroyWindow(old);
    // Created straight after the destruction, while the worker's last posts may still be on their
    // way; none of them may be delivered to this window.
    HWND fresh = create();
    worker.join();
    // Dispatches whatever is still queued, so a mark that went to fresh would be in the journal
    // before the check.
    pump();
    EXPECT_EQ(lastError.load(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    const auto fresher = journal().messagesOf(fresh);
    EXPECT_EQ(std::count(fresher.begin(), fresher.end(), kMark), 0);
    const auto marks = journal().deliveriesOf(kMark);
    // Every mark that was delivered, including those read before the destruction, must be recorded
    // against old.
    EXPECT_GE(marks.size(), 100u);
    for (const auto& delivery : marks) {
        EXPECT_EQ(delivery.window, old);
    }
    DestroyWindow(fresh);
}

// A shown window on its own thread whose loop runs until the handler ends it.
class LoopThread {
  public:
    explicit LoopThread(Handler handler) {
        std::promise<HWND> created;
        auto future = created.get_future();
        // The handler is moved into the thread, which keeps it for the whole loop; created refers
        // to the constructor's local, which lives until future.get() returns.
        thread_ = std::thread([&created, handler = std::move(handler)] {
            HWND window =
                CreateWindowExA(0, kRecordingClass, "Loop", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                                0, 50, 50, nullptr, nullptr, nullptr, nullptr);
            // Installed before the handle is handed out, so the other thread cannot act on the
            // window before the handler is in place.
            onMessage(window, handler);
            created.set_value(window);
            // The handler ends this loop with PostQuitMessage, and the window is then destroyed on
            // its own thread.
            runLoop();
            DestroyWindow(window);
        });
        window_ = future.get();
    }
    // Only joins: if the handler never ends the loop, this waits forever.
    ~LoopThread() { thread_.join(); }
    HWND window() const { return window_; }

  private:
    std::thread thread_;
    HWND window_ = nullptr;
};

TEST_F(CrossThreadTest, AnInvalidationFromAnotherThreadWakesTheLoopToPaint) {
    std::atomic<int> paints{0};
    // Fulfilled at the first paint after the window is shown, so the invalidation below has to
    // cause a second, separate paint.
    std::promise<void> firstPaint;
    LoopThread loop([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT) {
            return std::nullopt;
        }
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint validate the area; without them the window would stay invalid
        // and WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        // The first paint signals the test thread; the second ends the loop.
        if (++paints == 1) {
            firstPaint.set_value();
        } else {
            PostQuitMessage(0);
        }
        return 0;
    });
    firstPaint.get_future().wait();
    // Called from the test thread while the loop thread waits in its own loop, which has to be
    // woken for WM_PAINT.
    EXPECT_TRUE(InvalidateRect(loop.window(), nullptr, TRUE));
    // The loop ends at the second paint; the join in the destructor waits for it.
}

TEST_F(CrossThreadTest, InputInjectedFromAnotherThreadBecomesAMessageInTheWindowsLoop) {
    std::atomic<DWORD> clickedOn{0};
    std::atomic<LPARAM> where{0};
    DWORD loopThread = 0;
    {
        // The loop runs until the release has come too: ended at the press, the window could be
        // gone before the release is injected, and the click would fall on no window.
        LoopThread loop([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_LBUTTONDOWN) {
                clickedOn = GetCurrentThreadId();
                where = lParam;
            } else if (message == WM_LBUTTONUP) {
                PostQuitMessage(0);
            }
            return std::nullopt;
        });
        // The window's owner thread, compared below with the thread that handled WM_LBUTTONDOWN.
        loopThread = GetWindowThreadProcessId(loop.window(), nullptr);
        // The window sits at the screen origin with a 3-pixel frame and a 22-pixel band above its
        // client area, so screen (13, 34) is client (10, 12).
        EXPECT_TRUE(platform::input::click(10 + 3, 12 + 22));
    }
    // The input was injected on this thread but handled on the loop thread.
    EXPECT_EQ(clickedOn.load(), loopThread);
    EXPECT_NE(loopThread, GetCurrentThreadId());
    EXPECT_EQ(GET_X_LPARAM(where.load()), 10);
    EXPECT_EQ(GET_Y_LPARAM(where.load()), 12);
}

} // namespace
} // namespace usertest
