// Device contexts of the screen and the display driver's overlay escape.
#include <atomic>
#include <set>
#include <thread>
#include <tuple>

#include "platform/overlay.h"
#include "support/fresh_root.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

using platform::OverlayState;

class EscapeTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override {
        platform::resetOverlay();
        dc_ = GetDC(nullptr);
        ASSERT_NE(dc_, nullptr);
    }
    void TearDown() override { ReleaseDC(nullptr, dc_); }

    static int send(HDC dc, DWORD code, int size = 4) {
        return ExtEscape(dc, platform::kOverlayEscape, size, reinterpret_cast<LPCSTR>(&code), 0,
                         nullptr);
    }
    static std::tuple<bool, bool, bool> state() {
        const OverlayState s = platform::overlayState();
        return {s.hflip, s.frozen, s.singleBuffer};
    }

    HDC dc_ = nullptr;
};

struct Step {
    DWORD code;
    bool hflip;
    bool frozen;
    bool singleBuffer;
};

TEST_F(EscapeTest, EachCodeSwitchesItsOwnPartAndDefaultsResetEverything) {
    EXPECT_EQ(state(), std::make_tuple(false, false, false));
    const Step steps[] = {
        {1, true, false, false},   {16, true, true, false},    {64, true, true, true},
        {2, false, true, true},    {32, false, false, true},   {128, false, false, false},
        {1, true, false, false},   {1, true, false, false},    {64, true, false, true},
        {16, true, true, true},    {256, false, false, false}, {256, false, false, false},
        {32, false, false, false},
    };
    for (const Step& step : steps) {
        EXPECT_GT(send(dc_, step.code), 0) << "code " << step.code;
        EXPECT_EQ(state(), std::make_tuple(step.hflip, step.frozen, step.singleBuffer))
            << "after code " << step.code;
    }

    const auto log = platform::takeOverlayEscapeLog();
    ASSERT_EQ(log.size(), std::size(steps));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].code, steps[i].code);
        EXPECT_EQ(log[i].threadId, GetCurrentThreadId());
    }
    EXPECT_TRUE(platform::overlayEscapeLog().empty()) << "taking the log empties it";
}

TEST_F(EscapeTest, AnEscapeTheDriverDoesNotSupportAnswersZeroAndChangesNothing) {
    send(dc_, 1);
    platform::takeOverlayEscapeLog();
    const DWORD code = 16;
    for (int escape : {0, 4699, 4701, -4700}) {
        EXPECT_EQ(ExtEscape(dc_, escape, 4, reinterpret_cast<LPCSTR>(&code), 0, nullptr), 0)
            << "escape " << escape;
    }
    EXPECT_EQ(state(), std::make_tuple(true, false, false));
    EXPECT_TRUE(platform::overlayEscapeLog().empty());

    // The driver says which escapes it takes.
    for (auto [escape, supported] : {std::pair{4700, true}, {8, true}, {4701, false}}) {
        const DWORD asked = static_cast<DWORD>(escape);
        const int answer =
            ExtEscape(dc_, QUERYESCSUPPORT, 4, reinterpret_cast<LPCSTR>(&asked), 0, nullptr);
        EXPECT_EQ(answer > 0, supported) << "escape " << escape;
    }
}

TEST_F(EscapeTest, BadContextsAndBadInputAnswerNegativeAndChangeNothing) {
    HDC released = GetDC(nullptr);
    ReleaseDC(nullptr, released);
    for (HDC dc : {static_cast<HDC>(nullptr), released, reinterpret_cast<HDC>(0x1234)}) {
        EXPECT_LT(send(dc, 1), 0) << "dc " << dc;
    }
    for (int size : {0, 2, 3, 5, 8, -4}) {
        EXPECT_LT(send(dc_, 1, size), 0) << "size " << size;
    }
    EXPECT_LT(ExtEscape(dc_, platform::kOverlayEscape, 4, nullptr, 0, nullptr), 0);
    EXPECT_EQ(state(), std::make_tuple(false, false, false));
    EXPECT_TRUE(platform::overlayEscapeLog().empty()) << "nothing reached the driver";

    // Well-formed escapes with codes the driver does not know reach it (and its log) but are
    // refused: one escape carries one known code.
    for (DWORD code : {0u, 3u, 4u, 17u, 512u}) {
        EXPECT_LT(send(dc_, code), 0) << "code " << code;
    }
    EXPECT_EQ(state(), std::make_tuple(false, false, false));
    EXPECT_EQ(platform::takeOverlayEscapeLog().size(), 5u);
}

TEST_F(EscapeTest, ScreenContextsAreCountedUntilGivenBackOnce) {
    const std::size_t before = platform::takenDeviceContexts();
    HDC a = GetDC(nullptr);
    HDC b = GetDC(nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(b), 0x80000000u) << "values fit in 32 bits";
    EXPECT_EQ(platform::takenDeviceContexts(), before + 2);

    EXPECT_EQ(ReleaseDC(nullptr, a), 1);
    EXPECT_EQ(platform::takenDeviceContexts(), before + 1);
    EXPECT_EQ(ReleaseDC(nullptr, a), 0) << "already given back";
    EXPECT_EQ(ReleaseDC(nullptr, reinterpret_cast<HDC>(0x1234)), 0);
    EXPECT_EQ(ReleaseDC(reinterpret_cast<HWND>(0x10000), b), 0) << "not that window's context";
    EXPECT_EQ(platform::takenDeviceContexts(), before + 1);
    EXPECT_EQ(ReleaseDC(nullptr, b), 1);
    EXPECT_EQ(platform::takenDeviceContexts(), before);

    // A given-back value is not handed out again soon.
    std::set<HDC> seen{a, b};
    for (int i = 0; i < 100; ++i) {
        HDC dc = GetDC(nullptr);
        EXPECT_TRUE(seen.insert(dc).second);
        ReleaseDC(nullptr, dc);
    }
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x7FFF0000)), nullptr) << "no such window";
    EXPECT_EQ(platform::takenDeviceContexts(), before);
}

TEST_F(EscapeTest, EscapesFromSeveralThreadsKeepEachOthersSwitchesAndAreLogged) {
    send(dc_, 16); // frozen stays on throughout; nobody touches it
    platform::takeOverlayEscapeLog();
    constexpr int kRounds = 1000;
    // Each worker flips its own switch and leaves it in a known position.
    auto worker = [](DWORD on, DWORD off, bool endOn, DWORD* id) {
        *id = GetCurrentThreadId();
        HDC dc = GetDC(nullptr);
        for (int i = 0; i < kRounds; ++i) {
            send(dc, on);
            send(dc, off);
        }
        if (endOn) {
            send(dc, on);
        }
        ReleaseDC(nullptr, dc);
    };
    DWORD flipper = 0;
    DWORD buffer = 0;
    std::atomic<bool> done{false};
    std::atomic<int> unfrozen{0};
    std::thread reader([&] {
        while (!done.load()) {
            unfrozen += platform::overlayState().frozen ? 0 : 1;
        }
    });
    std::thread a(worker, 1, 2, true, &flipper);
    std::thread b(worker, 64, 128, false, &buffer);
    a.join();
    b.join();
    done = true;
    reader.join();

    EXPECT_EQ(unfrozen.load(), 0);
    EXPECT_EQ(state(), std::make_tuple(true, true, false));
    const auto log = platform::takeOverlayEscapeLog();
    EXPECT_FALSE(log.empty());
    std::size_t fromFlipper = 0;
    for (const auto& record : log) {
        const bool flipCode = record.code == 1 || record.code == 2;
        EXPECT_EQ(record.threadId, flipCode ? flipper : buffer);
        fromFlipper += flipCode ? 1 : 0;
    }
    EXPECT_GT(fromFlipper, 0u);
    EXPECT_LT(fromFlipper, log.size());
}

} // namespace
