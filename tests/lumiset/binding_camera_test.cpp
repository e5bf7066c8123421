// The binding against the real libTessvid and the installed camera: what the program's calls
// become at the driver.
#include "binding_fixture.h"
#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "platform/clock.h"

namespace bindingtest {
namespace {

// Driver writes of one register, oldest first (their values).
std::vector<std::uint8_t> writesOf(std::uint8_t reg) {
    std::vector<std::uint8_t> values;
    for (const auto& request : glimmercam::test::requests()) {
        if (request.input.size() >= 3 && request.input[0] == glimmercam::kCmdWriteRegister &&
            request.input[1] == reg)
            values.push_back(request.input[2]);
    }
    return values;
}

class CameraBindingTest : public BindingTest {
  protected:
    void SetUp() override {
        BindingTest::SetUp();
        ASSERT_TRUE(glimmercam::install());
        glimmercam::test::settle();
        bind(kTessvidPath);
        ASSERT_TRUE(library.CheckAvailable());
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BindingTestWindow";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, wc.lpszClassName, "binding", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_TRUE(library.OpenCamera(window_, 0));
        glimmercam::test::clearRequests();
    }
    void TearDown() override {
        library.CloseCamera();
        library.UnbindLibrary();
        DestroyWindow(window_);
        glimmercam::test::clearFaults();
        glimmercam::test::unload();
    }

    platform::ScopedVirtualClock clock;
    HWND window_ = nullptr;
};

TEST_F(CameraBindingTest, RetryingSetterWritesUntilTheCameraTakesTheValue) {
    glimmercam::test::answerWrites(glimmercam::kReplyNotReady, 4);
    EXPECT_EQ(library.SetBrightness(40), 0);
    EXPECT_EQ(writesOf(glimmercam::kRegBrightness), std::vector<std::uint8_t>(5, 40));
    EXPECT_EQ(glimmercam::test::getRegister(glimmercam::kRegBrightness), 40);
    EXPECT_EQ(library.GetBrightness(), 40);
}

TEST_F(CameraBindingTest, RetryingSetterGivesUpAfter100Writes) {
    glimmercam::test::answerWrites(glimmercam::kReplyNotReady, glimmercam::test::kAlways);
    EXPECT_EQ(library.SetContrast(12), glimmercam::kReplyNotReady);
    EXPECT_EQ(writesOf(glimmercam::kRegContrast).size(), 100u);
}

TEST_F(CameraBindingTest, OneAttemptDoesNotRetry) {
    const std::uint8_t before = glimmercam::test::getRegister(glimmercam::kRegHue);
    glimmercam::test::answerWrites(glimmercam::kReplyNotReady, 1);
    EXPECT_EQ(library.ApplyHue(before ^ 1), glimmercam::kReplyNotReady);
    EXPECT_EQ(writesOf(glimmercam::kRegHue).size(), 1u);
    EXPECT_EQ(glimmercam::test::getRegister(glimmercam::kRegHue), before);
    EXPECT_EQ(library.ApplyHue(before ^ 1), 0);
    EXPECT_EQ(glimmercam::test::getRegister(glimmercam::kRegHue), before ^ 1);
}

TEST_F(CameraBindingTest, ModeSettersReachTheirFieldsOfTheModeRegister) {
    EXPECT_EQ(library.SetWhiteBalance(2), 0);
    EXPECT_EQ(library.SetExposure(1), 0);
    EXPECT_EQ(library.SetPictureMode(3), 0);
    EXPECT_EQ(glimmercam::test::getRegister(glimmercam::kRegMode) & 0x3F, 0x36);
    EXPECT_EQ(library.GetWhiteBalance(), 2);
    EXPECT_EQ(library.GetExposure(), 1);
    EXPECT_EQ(library.GetPictureMode(), 3);
}

TEST_F(CameraBindingTest, ReadyCameraIsPolledOnceBeforeTheDirectionIsAsked) {
    const std::uint8_t facing = glimmercam::test::status().direction;
    EXPECT_EQ(library.WaitReadyAndGetDirection(), facing);
    std::size_t statusReads = 0;
    for (const auto& request : glimmercam::test::requests()) {
        statusReads += request.input.size() >= 2 &&
                       request.input[0] == glimmercam::kCmdReadRegister &&
                       request.input[1] == glimmercam::kRegStatus;
    }
    EXPECT_EQ(statusReads, 1u);
}

} // namespace
} // namespace bindingtest
