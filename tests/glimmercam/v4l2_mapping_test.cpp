// The camera's registers on the controls of three real kinds of camera: where each register
// value lands, what comes back, which modes the camera does itself, and what is left to the
// capture filter.
#include <cerrno>
#include <linux/videodev2.h>

#include <gtest/gtest.h>

#include "glimmercam/protocol.h"
#include "v4l2/v4l2_camera.h"
#include "v4l2_fixture.h"

namespace glimmercam::testing {
namespace {

using v4l2::V4l2Camera;

// This holds the bounds and default of one integer control as the profile lists it.
struct Range {
    std::int64_t min, def, max;
};

// The picture controls of each profile, as its listing gives them; nothing for a control the
// camera lacks.
struct ProfileCase {
    const char* profile;
    std::optional<Range> controls[5]; // brightness, contrast, hue, saturation, sharpness
    // When this is false the camera has no white-balance controls, so the mode's white-balance
    // bits must reach the software picture unchanged. exposureModes works the same way for the
    // exposure bits.
    bool whiteBalanceModes;
    bool exposureModes;
    // These bounds clamp the indoor 3200 and outdoor 5600 targets. They are 0 for minimal-camera,
    // which has no white-balance modes, so they are never checked there.
    std::int64_t minTemperature, maxTemperature;
};

// These rows must match the double's profiles of the same names. Hue is missing on two of them,
// and the integrated-notebook contrast default sits at its minimum, which exercises the software
// lower half.
const ProfileCase kProfiles[] = {
    {"integrated-notebook",
     {Range{-64, 0, 64}, Range{0, 0, 95}, Range{-2000, 0, 2000}, Range{0, 64, 100}, Range{1, 2, 7}},
     true,
     true,
     2800,
     6500},
    {"desktop-webcam",
     {Range{0, 128, 255}, Range{0, 128, 255}, std::nullopt, Range{0, 128, 255}, Range{0, 128, 255}},
     true,
     true,
     2000,
     6500},
    {"minimal-camera",
     {Range{0, 50, 100}, Range{-100, 0, 100}, std::nullopt, Range{-100, 0, 100},
      Range{-100, 0, 100}},
     false,
     false,
     0,
     0},
};

// kIds and kFactory are indexed by register number 0 to 4, in the same order as
// ProfileCase::controls.
constexpr std::uint32_t kIds[5] = {V4L2_CID_BRIGHTNESS, V4L2_CID_CONTRAST, V4L2_CID_HUE,
                                   V4L2_CID_SATURATION, V4L2_CID_SHARPNESS};
// These are the factory register values on the 0–63 register scale. The factory value maps to the
// control's default.
constexpr std::uint8_t kFactory[5] = {32, 32, 32, 32, 24};

// This lets gtest show a failing parameter by its profile name instead of its raw bytes.
void PrintTo(const ProfileCase& p, std::ostream* out) {
    *out << p.profile;
}

class MappingTest : public V4l2DoubleTest, public ::testing::WithParamInterface<ProfileCase> {
  protected:
    // Failure only records an expectation and returns nullptr, so each caller must ASSERT the
    // result before using it.
    std::unique_ptr<V4l2Camera> plugAndOpen() {
        v4l2double::plug("video0", v4l2double::profile(GetParam().profile));
        int error = 0;
        auto camera = V4l2Camera::open(node().string(), error);
        EXPECT_NE(camera, nullptr) << "open failed: " << error;
        return camera;
    }
};

// Each register is tried at 0, at its factory value and at 63. The factory value gives the
// control's default with software at factory, 63 gives the control's maximum, and 0 gives the
// minimum unless the default already is the minimum.
TEST_P(MappingTest, EachRegisterLandsOnItsControlOrInSoftware) {
    auto camera = plugAndOpen();
    ASSERT_NE(camera, nullptr);
    for (std::uint8_t reg = 0; reg < 5; ++reg) {
        const auto& range = GetParam().controls[reg];
        SCOPED_TRACE(::testing::Message() << GetParam().profile << " register " << int(reg));
        for (const std::uint8_t value : {std::uint8_t{0}, kFactory[reg], std::uint8_t{63}}) {
            ASSERT_EQ(camera->write(reg, value), Sensor::Write::Taken);
            PictureSettings registers = Camera::kFactoryPicture;
            registers[reg] = value;
            const std::uint8_t software = camera->softwarePicture(registers)[reg];
            if (!range) {
                EXPECT_EQ(software, value) << "a missing control is all software";
                continue;
            }
            // A default at the end of the range leaves that half of the slider to software.
            const bool lowerInSoftware = range->def == range->min;
            std::int64_t expected = range->def;
            std::uint8_t expectedSoftware = kFactory[reg];
            // Worked example: integrated-notebook contrast is {0, 0, 95} and def equals min, so
            // register 0 leaves the control at 0 and puts 0 into software. Register 63 gives 95
            // with software still at factory 32.
            if (value == 0) {
                expected = lowerInSoftware ? range->def : range->min;
                expectedSoftware = lowerInSoftware ? value : kFactory[reg];
            } else if (value == 63) {
                expected = range->max;
            }
            EXPECT_EQ(control(kIds[reg]), expected) << "value " << int(value);
            EXPECT_EQ(software, expectedSoftware) << "value " << int(value);
        }
    }
}

// effect returns the pair of control value and software value after a write. Values 0, a quarter
// of factory (8, or 6 for sharpness) and 63 must each differ from factory in at least one half, so
// no stretch of the slider is dead.
TEST_P(MappingTest, EveryHalfOfEverySliderChangesThePicture) {
    auto camera = plugAndOpen();
    ASSERT_NE(camera, nullptr);
    for (std::uint8_t reg = 0; reg < 5; ++reg) {
        const auto effect = [&](std::uint8_t value) {
            EXPECT_EQ(camera->write(reg, value), Sensor::Write::Taken);
            PictureSettings registers = Camera::kFactoryPicture;
            registers[reg] = value;
            // A missing control reads as 0 here, so for hue on two profiles only the software half
            // can differ.
            const auto held = v4l2double::control("video0", kIds[reg]);
            return std::pair{held.value_or(0), camera->softwarePicture(registers)[reg]};
        };
        const auto factory = effect(kFactory[reg]);
        EXPECT_NE(effect(0), factory) << GetParam().profile << " register " << int(reg);
        EXPECT_NE(effect(kFactory[reg] / 4), factory) << GetParam().profile << " " << int(reg);
        EXPECT_NE(effect(63), factory) << GetParam().profile << " register " << int(reg);
    }
}

// The second argument of read is the value the register now holds. An empty answer means the
// control still agrees with it, and otherwise the answer is the register value for the control's
// current setting.
TEST_P(MappingTest, ReadBackAnswersTheRegisterOfTheControlsValue) {
    auto camera = plugAndOpen();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->write(kRegBrightness, 50), Sensor::Write::Taken);
    // What was written stands while the control holds it.
    EXPECT_EQ(camera->read(kRegBrightness, 50), std::nullopt);
    // After the default request the controls are at their defaults: the factory values.
    camera->restoreDefaults();
    // Every profile has a brightness range, so dereferencing controls[0] is sound for all three
    // parameters.
    const auto range = GetParam().controls[0];
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), range->def);
    EXPECT_EQ(camera->read(kRegBrightness, 50).value_or(50), 32);
    // Another program moved the control to its top: the register reads 63.
    v4l2double::setControl("video0", V4L2_CID_BRIGHTNESS, range->max);
    // A fresh open reads the control as it is now, and the control's maximum maps back to the top
    // register value 63.
    int error = 0;
    auto reopened = V4l2Camera::open(node().string(), error);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->read(kRegBrightness, 32).value_or(32), 63);
}

TEST_P(MappingTest, WhiteBalanceAndExposureModes) {
    const ProfileCase& p = GetParam();
    auto camera = plugAndOpen();
    ASSERT_NE(camera, nullptr);
    // The mode byte has 0x20 set, exposure in bits 2–3 and white balance in bits 0–1. For example,
    // white balance 1 with exposure 1 gives 0x20 | 4 | 1 = 0x25, the indoor, 1/100 s mode.
    const auto mode = [](std::uint8_t whiteBalance, std::uint8_t exposure) {
        return static_cast<std::uint8_t>(0x20 | exposure << 2 | whiteBalance);
    };
    struct Step {
        std::uint8_t whiteBalance, exposure;
        std::int64_t automatic, temperature; // -1: not looked at
        std::int64_t exposureAuto, exposureTime;
    };
    // The integrated-notebook range is 2800–6500, so 3200 stays as it is. Desktop-webcam
    // (2000–6500) also keeps both 3200 and 5600.
    const std::int64_t indoor = std::clamp<std::int64_t>(3200, p.minTemperature, p.maxTemperature);
    const std::int64_t outdoor = std::clamp<std::int64_t>(5600, p.minTemperature, p.maxTemperature);
    // The steps run in order on one camera. The third step expects the outdoor temperature only
    // because the second set it, and -1 skips a check.
    const Step steps[] = {
        {1, 1, 0, indoor, V4L2_EXPOSURE_MANUAL, 100},
        {2, 0, 0, outdoor, V4L2_EXPOSURE_APERTURE_PRIORITY, -1},
        // Hold keeps the temperature in force; manual keeps the exposure in force.
        {3, 2, 0, outdoor, V4L2_EXPOSURE_MANUAL, -1},
        {0, 3, 1, -1, V4L2_EXPOSURE_MANUAL, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << p.profile << " white balance " << int(s.whiteBalance)
                                          << " exposure " << int(s.exposure));
        ASSERT_EQ(camera->write(kRegMode, mode(s.whiteBalance, s.exposure)), Sensor::Write::Taken);
        const PictureSettings software =
            camera->softwarePicture({32, 32, 32, 32, 24, mode(s.whiteBalance, s.exposure)});
        // When the camera does a mode itself, the software picture gets the neutral value for it.
        // When the camera lacks the mode, the software picture carries the requested bits.
        if (!p.whiteBalanceModes) {
            EXPECT_EQ(software[kRegMode] & 3, s.whiteBalance) << "white balance in software";
        } else {
            EXPECT_EQ(control(V4L2_CID_AUTO_WHITE_BALANCE), s.automatic);
            if (s.temperature >= 0) {
                EXPECT_EQ(control(V4L2_CID_WHITE_BALANCE_TEMPERATURE), s.temperature);
            }
            // The temperature control must be marked inactive exactly when automatic white balance
            // is on.
            EXPECT_EQ(v4l2double::controlInactive("video0", V4L2_CID_WHITE_BALANCE_TEMPERATURE),
                      s.automatic == 1);
            EXPECT_EQ(software[kRegMode] & 3, v4l2::kNeutralWhiteBalance);
        }
        if (!p.exposureModes) {
            EXPECT_EQ((software[kRegMode] >> 2) & 3, s.exposure) << "exposure in software";
        } else {
            EXPECT_EQ(control(V4L2_CID_EXPOSURE_AUTO), s.exposureAuto);
            if (s.exposureTime >= 0) {
                EXPECT_EQ(control(V4L2_CID_EXPOSURE_ABSOLUTE), s.exposureTime);
            }
            EXPECT_EQ((software[kRegMode] >> 2) & 3, v4l2::kNeutralExposure);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, MappingTest, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) {
                             std::string name = info.param.profile;
                             // gtest parameter names take only letters, digits and underscores, so
                             // each hyphen in a profile name becomes an underscore.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

class WriteErrorTest : public V4l2DoubleTest {};

TEST_F(WriteErrorTest, BusyAsksForAnotherTryAndAGoneCameraSaysSo) {
    v4l2double::plug("video0", v4l2double::profile("integrated-notebook"));
    int error = 0;
    auto camera = V4l2Camera::open(node().string(), error);
    ASSERT_NE(camera, nullptr);
    // EBUSY and EACCES ask for another try, while EIO marks the camera gone. EIO must stay last
    // because the camera stays gone after it.
    const struct {
        int error;
        Sensor::Write result;
    } cases[] = {{EBUSY, Sensor::Write::TryAgain},
                 {EACCES, Sensor::Write::TryAgain},
                 {EIO, Sensor::Write::Gone}};
    for (const auto& c : cases) {
        v4l2double::failIoctl("video0", VIDIOC_S_EXT_CTRLS, c.error, 1);
        EXPECT_EQ(camera->write(kRegContrast, 50), c.result) << "errno " << c.error;
    }
    EXPECT_TRUE(camera->gone());
    EXPECT_FALSE(camera->usable());
}

// The double's camera reports brightness 500 against a range of 0–10, step 5, default 5.
TEST_F(WriteErrorTest, ValuesOutsideTheRangeAreBroughtIntoIt) {
    // Firmware that reports a value beyond its own range.
    std::string text = "card: Odd Camera    driver: uvcvideo    bus: usb-1\n"
                       "control brightness 0x00980900 int min=0 max=10 step=5 default=5\n"
                       "value brightness 500\n"
                       "format YUYV 320x240 30\n";
    v4l2double::plugText("video0", text);
    int error = 0;
    auto camera = V4l2Camera::open(node().string(), error);
    ASSERT_NE(camera, nullptr);
    // The out-of-range 500 is read as the top register value 63.
    EXPECT_EQ(camera->read(kRegBrightness, 32).value_or(32), 63);
    // Register 200 lies beyond the 0–63 scale and lands on the control's maximum, 10.
    ASSERT_EQ(camera->write(kRegBrightness, 200), Sensor::Write::Taken);
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), 10);
    ASSERT_EQ(camera->write(kRegBrightness, 20), Sensor::Write::Taken);
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), 5) << "rounded to the control's step";
}

} // namespace
} // namespace glimmercam::testing
