// The camera driver on a real camera: the registers the library writes reach the camera's
// controls, the settings it keeps are written to a camera when it comes, and unplugging it is
// the camera switched off until it is plugged in again.
#include <chrono>
#include <cstdlib>
#include <linux/videodev2.h>
#include <thread>

#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "v4l2_double.h"

namespace glimmercam::testing {
namespace {

class V4l2DriverTest : public CameraDriverTest {
  protected:
    void SetUp() override {
        CameraDriverTest::SetUp();
        ::setenv("VISTREL_V4L2_DOUBLE_DIR", (root() / "v4l2").c_str(), 1);
        v4l2double::reset();
        v4l2double::setManualPacing(true);
    }
    void TearDown() override {
        CameraDriverTest::TearDown();
        v4l2double::reset();
    }

    static std::int64_t control(std::uint32_t id) {
        return v4l2double::control("video0", id).value_or(-99999);
    }
    static std::uint8_t power(HANDLE device) {
        return static_cast<std::uint8_t>(command(device, {kCmdGetPower}).value_or(0xFF));
    }
    static std::string parameters() { return kParametersKeyNt; }
};

TEST_F(V4l2DriverTest, RegisterWritesReachTheCamerasControls) {
    v4l2double::plug("video0", v4l2double::profile("integrated-notebook"));
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    test::settle();
    EXPECT_EQ(power(device), kPowerOn);
    EXPECT_EQ(writeRegister(device, kRegBrightness, 63), kReplyDone);
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), 64);
    EXPECT_EQ(writeRegister(device, kRegMode, 0x25), kReplyDone); // indoor, 1/100 s
    EXPECT_EQ(control(V4L2_CID_AUTO_WHITE_BALANCE), 0);
    EXPECT_EQ(control(V4L2_CID_WHITE_BALANCE_TEMPERATURE), 3200);
    EXPECT_EQ(control(V4L2_CID_EXPOSURE_ABSOLUTE), 100);
    // The default request: every control at its default, the registers at their factory values.
    EXPECT_EQ(writeRegister(device, kRegStatus, kStatusDefault), kReplyDone);
    test::settle();
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), 0);
    EXPECT_EQ(control(V4L2_CID_AUTO_WHITE_BALANCE), 1);
    EXPECT_EQ(readRegister(device, kRegBrightness), 32u);
    // A camera busy with a control asks the caller to try again, and takes the next try.
    v4l2double::failIoctl("video0", VIDIOC_S_EXT_CTRLS, EBUSY, 1);
    EXPECT_EQ(writeRegister(device, kRegContrast, 50), kReplyNotReady);
    EXPECT_EQ(writeRegister(device, kRegContrast, 50), kReplyDone);
    CloseHandle(device);
}

TEST_F(V4l2DriverTest, StoredSettingsAreWrittenToEachCameraThatComes) {
    const DWORD brightness = 63;
    setMachineValue(parameters(), "Brightness", REG_DWORD, &brightness, sizeof brightness);
    v4l2double::plug("video0", v4l2double::profile("desktop-webcam"));
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), 255);

    // Unplugged: the camera is off, its registers cannot be read.
    v4l2double::unplug("video0");
    test::rescanCameras();
    EXPECT_EQ(power(device), kPowerOff);
    EXPECT_EQ(readRegister(device, kRegBrightness), kBusy);

    // Plugged in again it has forgotten everything; the driver gives it its settings back and
    // it comes up as from power-on.
    v4l2double::plug("video0", v4l2double::profile("desktop-webcam"));
    test::rescanCameras();
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), 255);
    test::settle();
    EXPECT_EQ(power(device), kPowerOn);
    EXPECT_EQ(readRegister(device, kRegBrightness), 63u);
    CloseHandle(device);
}

TEST_F(V4l2DriverTest, AutoTakesTheFirstCameraElseTheSimulatedOne) {
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    test::settle();
    EXPECT_EQ(power(device), kPowerOn) << "no real camera: the simulated one";
    EXPECT_NE(test::controlCommand("cameras").find("* simulated"), std::string::npos);

    // A camera plugged in while the simulated one runs takes its place.
    v4l2double::plug("video0", v4l2double::profile("not-a-camera"));
    v4l2double::plug("video1", v4l2double::profile("minimal-camera"));
    test::rescanCameras();
    const std::string listing = test::controlCommand("cameras");
    EXPECT_NE(listing.find("* " + (root() / "v4l2" / "dev" / "video1").string()), std::string::npos)
        << listing;
    EXPECT_EQ(listing.find("video0"), std::string::npos) << "a node that is no camera is listed";
    EXPECT_NE(listing.find("hue: software"), std::string::npos) << listing;
    EXPECT_NE(listing.find("white balance: software"), std::string::npos) << listing;
    CloseHandle(device);
}

TEST_F(V4l2DriverTest, TheChoiceIsKeptAndFollowed) {
    v4l2double::plug("video0", v4l2double::profile("integrated-notebook"));
    v4l2double::plug("video1", v4l2double::profile("desktop-webcam"));
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    const std::string video1 = (root() / "v4l2" / "dev" / "video1").string();
    EXPECT_EQ(test::controlCommand("use " + video1), "ok camera " + video1);
    EXPECT_EQ(machineString(parameters(), "Camera"), video1);
    test::settle();
    EXPECT_EQ(writeRegister(device, kRegBrightness, 63), kReplyDone);
    EXPECT_EQ(v4l2double::control("video1", V4L2_CID_BRIGHTNESS), 255);

    EXPECT_EQ(test::controlCommand("use simulated"), "ok camera simulated");
    EXPECT_NE(test::controlCommand("cameras").find("* simulated"), std::string::npos);
    EXPECT_EQ(test::controlCommand("use"), "error: usage: use auto|simulated|PATH");

    // A chosen camera that is not plugged in: no camera until it comes.
    EXPECT_EQ(test::controlCommand("use " + video1), "ok camera " + video1);
    v4l2double::unplug("video1");
    test::rescanCameras();
    EXPECT_EQ(power(device), kPowerOff);
    CloseHandle(device);
}

TEST_F(V4l2DriverTest, HotPlugIsSeenWithoutBeingAsked) {
    v4l2double::plug("video0", v4l2double::profile("integrated-notebook"));
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    test::settle();
    ASSERT_EQ(power(device), kPowerOn);
    v4l2double::unplug("video0");
    // The watcher's thread sees the node go; no clock is involved, only the event.
    for (int i = 0; i < 500 && power(device) != kPowerOff; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(power(device), kPowerOff);
    CloseHandle(device);
}

TEST_F(V4l2DriverTest, TheStillButtonPressesTheShutter) {
    v4l2double::plug("video0", v4l2double::profile("desktop-webcam"));
    HANDLE device = open();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    const std::uint32_t window = 0x1234;
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(sendWords(device, kIoctlRegisterEvent, {window, HandleToULong(event)}));
    ASSERT_TRUE(sendWords(device, kIoctlEnableNotify, {window, kNotifyShutter}));
    v4l2double::pressButton("video0", true);
    v4l2double::pressButton("video0", false);
    std::uint32_t notice[2] = {};
    std::vector<std::uint32_t> values;
    for (int i = 0; i < 500 && values.size() < 2; ++i) {
        if (sendWords(device, kIoctlReadNotify, {window}, notice, sizeof notice)) {
            EXPECT_EQ(notice[0], kNotifyShutter);
            values.push_back(notice[1]);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_EQ(values, (std::vector<std::uint32_t>{5, 0}));
    CloseHandle(event);
    CloseHandle(device);
}

} // namespace
} // namespace glimmercam::testing
