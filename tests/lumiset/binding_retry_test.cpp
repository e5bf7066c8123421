// The retry rule of camera writes, counted call by call and pause by pause on the virtual clock.
#include <functional>

#include "binding_fixture.h"
#include "platform/clock.h"

namespace bindingtest {
namespace {

struct RetryingSetter {
    const char* name;
    const char* entryPoint;
    std::function<BYTE(CCameraLibrary&, BYTE)> call;
};

class RetryRuleTest : public BindingTest, public ::testing::WithParamInterface<RetryingSetter> {
  protected:
    void SetUp() override {
        BindingTest::SetUp();
        bind(kFakeCompletePath);
    }
    // The pauses of this test's writes; the virtual clock is installed before binding so that
    // nothing waits in real time.
    platform::ScopedVirtualClock clock;
};

TEST_P(RetryRuleTest, FourRefusalsThenSuccessMakeFiveWritesWithFourPauses) {
    fake().replies = {7, 1, 0x100 | 2, 9};
    EXPECT_EQ(GetParam().call(library, 42), 0);
    EXPECT_EQ(fake().count(GetParam().entryPoint), 5u);
    for (const auto& call : fake().calls)
        EXPECT_EQ(call.value, 42);
    EXPECT_EQ(clock->pauseCount(), 4u);
    EXPECT_EQ(clock->pauseCount(25), 4u);
}

TEST_P(RetryRuleTest, ACameraThatNeverTakesTheValueGetsExactly100Writes) {
    fake().reply = 3;
    EXPECT_EQ(GetParam().call(library, 17), 3) << "the last reply";
    EXPECT_EQ(fake().count(GetParam().entryPoint), 100u);
    EXPECT_EQ(clock->pauseCount(25), 99u);
    EXPECT_EQ(clock->pauseCount(), 99u);
}

TEST_P(RetryRuleTest, OnlyTheLowByteOfTheReplyCounts) {
    fake().reply = 0x300;
    EXPECT_EQ(GetParam().call(library, 1), 0);
    EXPECT_EQ(fake().count(GetParam().entryPoint), 1u);
    EXPECT_EQ(clock->pauseCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, RetryRuleTest,
    ::testing::Values(
        RetryingSetter{"Brightness", "TS_SetBrightness",
                       [](CCameraLibrary& l, BYTE v) { return l.SetBrightness(v); }},
        RetryingSetter{"Contrast", "TS_SetContrast",
                       [](CCameraLibrary& l, BYTE v) { return l.SetContrast(v); }},
        RetryingSetter{"Hue", "TS_SetHue", [](CCameraLibrary& l, BYTE v) { return l.SetHue(v); }},
        RetryingSetter{"Color", "TS_SetColor",
                       [](CCameraLibrary& l, BYTE v) { return l.SetColor(v); }},
        RetryingSetter{"Sharpness", "TS_SetSharpness",
                       [](CCameraLibrary& l, BYTE v) { return l.SetSharpness(v); }},
        RetryingSetter{"PictureMode", "TS_SetPictureMode",
                       [](CCameraLibrary& l, BYTE v) { return l.SetPictureMode(v); }},
        RetryingSetter{"WhiteBalance", "TS_SetWhiteBalance",
                       [](CCameraLibrary& l, BYTE v) { return l.SetWhiteBalance(v); }},
        RetryingSetter{"Exposure", "TS_SetExposure",
                       [](CCameraLibrary& l, BYTE v) { return l.SetExposure(v); }},
        RetryingSetter{"DefaultRequest", "TS_SetDefaultRequest",
                       [](CCameraLibrary& l, BYTE v) { return l.SetDefaultRequest(v); }}),
    [](const auto& info) { return std::string(info.param.name); });

class OneAttemptTest : public BindingTest {};

TEST_F(OneAttemptTest, ApplyWritesOnceAndAnswersTheReplyByte) {
    platform::ScopedVirtualClock clock;
    bind(kFakeCompletePath);
    fake().reply = 0x205;
    EXPECT_EQ(library.ApplyBrightness(40), 5);
    EXPECT_EQ(library.ApplyContrast(41), 5);
    EXPECT_EQ(fake().count("TS_SetBrightness"), 1u);
    EXPECT_EQ(fake().count("TS_SetContrast"), 1u);
    EXPECT_EQ(clock->pauseCount(), 0u);
}

} // namespace
} // namespace bindingtest
