// The control requests as the kernel answers them: menus with gaps, writes rounded, clamped or
// refused whole, the automatic controls switching their manual ones in and out of force.
#include <cerrno>
#include <linux/videodev2.h>
#include <optional>
#include <utility>

#include "double_fixture.h"

namespace v4l2double::testing {
namespace {

using Controls = DoubleTest;

// An id the cameras in these tests do not offer, so each request for it here expects EINVAL.
constexpr std::uint32_t kUnknown = 0x00980999;

// Menu entries come from the profile, so indices the camera leaves out answer EINVAL. Brightness
// is not a menu and gets EINVAL for any index.
TEST_F(Controls, MenusAnswerOnlyTheEntriesTheCameraOffers) {
    plug("video0", profile("desktop-webcam"));
    const int fd = open("video0");
    ASSERT_GE(fd, 0);
    struct Case {
        std::uint32_t id;
        std::uint32_t index;
        int error;
        const char* label;
    };
    const Case cases[] = {
        {V4L2_CID_EXPOSURE_AUTO, 0, EINVAL, ""},
        {V4L2_CID_EXPOSURE_AUTO, 1, 0, "Manual Mode"},
        {V4L2_CID_EXPOSURE_AUTO, 2, EINVAL, ""},
        {V4L2_CID_EXPOSURE_AUTO, 3, 0, "Aperture Priority Mode"},
        {V4L2_CID_EXPOSURE_AUTO, 4, EINVAL, ""},
        {V4L2_CID_POWER_LINE_FREQUENCY, 1, 0, "50 Hz"},
        {V4L2_CID_BRIGHTNESS, 0, EINVAL, ""},
        {kUnknown, 0, EINVAL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.id << " entry " << c.index);
        v4l2_querymenu menu{};
        menu.id = c.id;
        menu.index = c.index;
        EXPECT_EQ(request(fd, VIDIOC_QUERYMENU, &menu), c.error);
        // QUERYMENU fills the name only on success, so the label is checked only then.
        if (c.error == 0) {
            EXPECT_STREQ(reinterpret_cast<const char*>(menu.name), c.label);
        }
    }
    calls().close(fd);
}

// A camera with a stepped control, a menu with a gap and an exposure under automatic control.
constexpr const char* kSteppedCamera = R"(
card: Stepped Camera    driver: uvcvideo    bus: usb-0000:00:14.0-9
control brightness 0x00980900 int min=-64 max=64 step=1 default=0
control white_balance_automatic 0x0098090c bool min=0 max=1 step=1 default=1
control gain 0x00980913 int min=0 max=100 step=10 default=0
control auto_exposure 0x009a0901 menu min=0 max=3 step=1 default=3
menu auto_exposure 1: Manual Mode
menu auto_exposure 3: Aperture Priority Mode
control exposure_time_absolute 0x009a0902 int min=3 max=2047 step=1 default=166 flags=inactive
format YUYV 640x480 30
)";

TEST_F(Controls, WritesAreRoundedClampedOrRefusedWholeAsTheKernelDoes) {
    enum Kind { Single, Batch, Trial };
    using Values = std::vector<std::pair<std::uint32_t, std::int32_t>>;
    struct Case {
        const char* what;
        Kind kind;
        Values asked;
        int error;
        std::uint32_t errorIndex; // for batches that fail
        Values answered;          // written back into the request when it succeeds
        Values held;              // by the camera afterwards
    };
    // Short names for the stepped camera's controls. E starts inactive because A defaults to 3,
    // not to the manual value 1.
    constexpr std::uint32_t B = V4L2_CID_BRIGHTNESS, G = V4L2_CID_GAIN,
                            W = V4L2_CID_AUTO_WHITE_BALANCE, A = V4L2_CID_EXPOSURE_AUTO,
                            E = V4L2_CID_EXPOSURE_ABSOLUTE;
    // Refused cases expect the profile defaults to be held: brightness 0, auto exposure 3 and
    // exposure time 166. A failed real batch expects error_idx 2, its count, while a failed trial
    // expects the failing index. A trial skips the in-force check, so an inactive E is accepted
    // there.
    const Case cases[] = {
        {"above the range", Single, {{B, 100}}, 0, 0, {{B, 64}}, {{B, 64}}},
        {"below the range", Single, {{B, -100}}, 0, 0, {{B, -64}}, {{B, -64}}},
        {"between steps, nearer the lower", Single, {{G, 44}}, 0, 0, {{G, 40}}, {{G, 40}}},
        {"half way between steps", Single, {{G, 45}}, 0, 0, {{G, 50}}, {{G, 50}}},
        {"near the top", Single, {{G, 98}}, 0, 0, {{G, 100}}, {{G, 100}}},
        {"a boolean beyond 1", Single, {{W, 5}}, 0, 0, {{W, 1}}, {{W, 1}}},
        {"a batch", Batch, {{B, 5}, {G, 23}}, 0, 0, {{B, 5}, {G, 20}}, {{B, 5}, {G, 20}}},
        {"a menu entry not offered", Batch, {{B, 5}, {A, 2}}, EINVAL, 2, {}, {{B, 0}, {A, 3}}},
        {"a menu index out of range", Batch, {{B, 5}, {A, 7}}, ERANGE, 2, {}, {{B, 0}, {A, 3}}},
        {"an unknown control", Batch, {{B, 5}, {kUnknown, 1}}, EINVAL, 2, {}, {{B, 0}}},
        {"a trial names the failing one", Trial, {{B, 5}, {A, 7}}, ERANGE, 1, {}, {{B, 0}}},
        {"a trial of an unknown control", Trial, {{kUnknown, 1}}, EINVAL, 0, {}, {}},
        {"a trial writes nothing", Trial, {{B, 100}}, 0, 0, {{B, 64}}, {{B, 0}}},
        {"an inactive control", Single, {{E, 500}}, EACCES, 0, {}, {{E, 166}}},
        {"an inactive control in a batch", Batch, {{E, 500}}, EACCES, 1, {}, {{E, 166}}},
        {"with its master set to manual",
         Batch,
         {{A, 1}, {E, 500}},
         0,
         0,
         {{A, 1}, {E, 500}},
         {{A, 1}, {E, 500}}},
        {"before its master set to manual",
         Batch,
         {{E, 500}, {A, 1}},
         0,
         0,
         {{E, 500}, {A, 1}},
         {{E, 500}, {A, 1}}},
        {"with its master kept automatic",
         Batch,
         {{A, 3}, {E, 500}},
         EACCES,
         2,
         {},
         {{A, 3}, {E, 166}}},
        {"a trial does not ask if it is in force", Trial, {{E, 500}}, 0, 0, {{E, 500}}, {{E, 166}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replugging resets every value and the write log, so each case starts from the defaults
        // in kSteppedCamera.
        plugText("video0", kSteppedCamera); // a new camera, every control at its default
        const int fd = open("video0");
        ASSERT_GE(fd, 0);
        std::vector<v4l2_ext_control> list(c.asked.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i].id = c.asked[i].first;
            list[i].value = c.asked[i].second;
        }
        Values answered;
        if (c.kind == Single) {
            v4l2_control control{c.asked[0].first, c.asked[0].second};
            EXPECT_EQ(request(fd, VIDIOC_S_CTRL, &control), c.error);
            // answered records the record as the request left it, but it is compared only when the
            // request succeeded.
            answered.emplace_back(control.id, control.value);
        } else {
            v4l2_ext_controls batch{};
            batch.count = static_cast<std::uint32_t>(list.size());
            batch.controls = list.data();
            const unsigned long code = c.kind == Trial ? VIDIOC_TRY_EXT_CTRLS : VIDIOC_S_EXT_CTRLS;
            EXPECT_EQ(request(fd, code, &batch), c.error);
            if (c.error != 0) {
                // error_idx is checked only on failure; on success setControls sets it to 0, and
                // the test does not check that.
                EXPECT_EQ(batch.error_idx, c.errorIndex);
            }
            for (const v4l2_ext_control& control : list) {
                answered.emplace_back(control.id, control.value);
            }
        }
        if (c.error == 0) {
            EXPECT_EQ(answered, c.answered);
        }
        // Held values are read through the double rather than the fd, so they show what the camera
        // stored even after a refused request.
        for (const auto& [id, value] : c.held) {
            EXPECT_EQ(control("video0", id), value) << std::hex << id;
        }
        std::vector<ControlWrite> expectedLog;
        // Only a successful real request should log writes: one per asked control, in request
        // order, with the adjusted values.
        if (c.error == 0 && c.kind != Trial) {
            for (const auto& [id, value] : c.answered) {
                expectedLog.push_back({id, value});
            }
        }
        EXPECT_EQ(writes("video0"), expectedLog);
        calls().close(fd);
    }
}

// One descriptor serves every case and nothing is replugged, so each case builds on the writes of
// the cases before it; for example, aperture priority follows manual exposure.
TEST_F(Controls, AutomaticControlsDecideWhetherTheirManualControlIsInForce) {
    plug("video0", profile("integrated-notebook"));
    const int fd = open("video0");
    ASSERT_GE(fd, 0);
    struct Case {
        const char* what;
        std::optional<std::pair<std::uint32_t, std::int32_t>> write;     // through the driver's fd
        std::optional<std::pair<std::uint32_t, std::int32_t>> elsewhere; // by another program
        std::uint32_t manual;
        bool inactive;
    };
    constexpr std::uint32_t T = V4L2_CID_WHITE_BALANCE_TEMPERATURE, E = V4L2_CID_EXPOSURE_ABSOLUTE;
    const Case cases[] = {
        {"as plugged", {}, {}, T, true},
        {"automatic white balance off", {{V4L2_CID_AUTO_WHITE_BALANCE, 0}}, {}, T, false},
        {"automatic white balance on", {{V4L2_CID_AUTO_WHITE_BALANCE, 1}}, {}, T, true},
        {"exposure as plugged", {}, {}, E, true},
        {"manual exposure", {{V4L2_CID_EXPOSURE_AUTO, 1}}, {}, E, false},
        {"aperture priority", {{V4L2_CID_EXPOSURE_AUTO, 3}}, {}, E, true},
        {"manual exposure set elsewhere", {}, {{V4L2_CID_EXPOSURE_AUTO, 1}}, E, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.write) {
            v4l2_control control{c.write->first, c.write->second};
            ASSERT_EQ(request(fd, VIDIOC_S_CTRL, &control), 0);
        }
        if (c.elsewhere) {
            // The write goes through the double itself rather than the fd, which shows that the
            // inactive flag follows the stored value whoever wrote it.
            setControl("video0", c.elsewhere->first, c.elsewhere->second);
        }
        v4l2_queryctrl query{};
        query.id = c.manual;
        ASSERT_EQ(request(fd, VIDIOC_QUERYCTRL, &query), 0);
        v4l2_query_ext_ctrl extended{};
        extended.id = c.manual;
        ASSERT_EQ(request(fd, VIDIOC_QUERY_EXT_CTRL, &extended), 0);
        // Both query records and the double's own view must agree on the flag.
        EXPECT_EQ((query.flags & V4L2_CTRL_FLAG_INACTIVE) != 0, c.inactive);
        EXPECT_EQ((extended.flags & V4L2_CTRL_FLAG_INACTIVE) != 0, c.inactive);
        EXPECT_EQ(controlInactive("video0", c.manual), c.inactive);
    }
    calls().close(fd);
}

// This profile starts brightness above its maximum. G_CTRL reports that value as it is, DEF_VAL
// reports the spec default, and writing the value back clamps it.
TEST_F(Controls, FirmwareReportsItsOwnValueOutsideTheRangeUntilWritten) {
    plug("video0", profile("refuses-formats"));
    const int fd = open("video0");
    ASSERT_GE(fd, 0);
    v4l2_queryctrl query{};
    query.id = V4L2_CID_BRIGHTNESS;
    ASSERT_EQ(request(fd, VIDIOC_QUERYCTRL, &query), 0);
    v4l2_control current{V4L2_CID_BRIGHTNESS, 0};
    ASSERT_EQ(request(fd, VIDIOC_G_CTRL, &current), 0);
    EXPECT_GT(current.value, query.maximum);

    v4l2_ext_control defaults{};
    defaults.id = V4L2_CID_BRIGHTNESS;
    v4l2_ext_controls batch{};
    batch.which = V4L2_CTRL_WHICH_DEF_VAL;
    batch.count = 1;
    batch.controls = &defaults;
    ASSERT_EQ(request(fd, VIDIOC_G_EXT_CTRLS, &batch), 0);
    EXPECT_EQ(defaults.value, query.default_value);

    // Writing the out-of-range value back goes through adjust, which snaps anything within half a
    // step of the maximum, or beyond it, to the maximum.
    v4l2_control write{V4L2_CID_BRIGHTNESS, current.value};
    ASSERT_EQ(request(fd, VIDIOC_S_CTRL, &write), 0);
    EXPECT_EQ(write.value, query.maximum);
    calls().close(fd);
}

} // namespace
} // namespace v4l2double::testing
