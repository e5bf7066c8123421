// Format and rate requests settle on the nearest the camera lists, as a USB video class
// camera's driver chooses them.
#include <cerrno>
#include <linux/videodev2.h>

#include "double_fixture.h"

namespace v4l2double::testing {
namespace {

using Formats = DoubleTest;

// Each case plugs a fresh camera from the named profile and negotiates the format, then the rate.
// It checks the result both through G_FMT and through what the stream reports.
TEST_F(Formats, FormatsAndRatesSettleOnTheNearestTheCameraLists) {
    constexpr std::uint32_t YUYV = V4L2_PIX_FMT_YUYV, MJPG = V4L2_PIX_FMT_MJPEG;
    struct Case {
        const char* what;
        const char* profile;
        std::uint32_t fourcc, width, height, fps; // asked
        std::uint32_t gotFourcc, gotWidth, gotHeight, gotFps;
    };
    // The values asked for come first, the expected ones after. The refuses-formats cases skip the
    // format requests, so they expect that profile to start at YUYV 640x480.
    const Case cases[] = {
        {"listed", "desktop-webcam", MJPG, 1280, 720, 30, MJPG, 1280, 720, 30},
        {"a size between two", "desktop-webcam", YUYV, 700, 500, 30, YUYV, 640, 480, 30},
        {"a size beyond the largest", "desktop-webcam", MJPG, 4000, 3000, 30, MJPG, 1920, 1080, 30},
        {"a rate the size lacks", "desktop-webcam", YUYV, 1920, 1080, 30, YUYV, 1920, 1080, 5},
        {"an unknown format falls back to the first", "integrated-notebook", V4L2_PIX_FMT_NV12, 320,
         240, 30, YUYV, 320, 240, 30},
        {"a rate between two, nearer the slower", "refuses-formats", YUYV, 640, 480, 16, YUYV, 640,
         480, 15},
        {"a rate between two, nearer the faster", "refuses-formats", YUYV, 640, 480, 25, YUYV, 640,
         480, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plug("video0", profile(c.profile));
        const int fd = open("video0");
        ASSERT_GE(fd, 0);
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.pixelformat = c.fourcc;
        format.fmt.pix.width = c.width;
        format.fmt.pix.height = c.height;
        // The copy is taken before S_FMT rewrites format, so the trial and the write make the same
        // request.
        v4l2_format trial = format;
        const bool refuses = std::string(c.profile) == "refuses-formats";
        if (!refuses) {
            ASSERT_EQ(request(fd, VIDIOC_TRY_FMT, &trial), 0);
            ASSERT_EQ(request(fd, VIDIOC_S_FMT, &format), 0);
            // Only the width of the two answers is compared.
            EXPECT_EQ(trial.fmt.pix.width, format.fmt.pix.width) << "a trial answers as a write";
        }
        v4l2_streamparm rate{};
        rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Asks for 1/fps seconds per frame; the answer has to come back as 1/gotFps.
        rate.parm.capture.timeperframe = {1, c.fps};
        ASSERT_EQ(request(fd, VIDIOC_S_PARM, &rate), 0);
        EXPECT_EQ(rate.parm.capture.timeperframe.numerator, 1u);
        EXPECT_EQ(rate.parm.capture.timeperframe.denominator, c.gotFps);
        EXPECT_NE(rate.parm.capture.capability & V4L2_CAP_TIMEPERFRAME, 0u);

        v4l2_format now{};
        now.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        ASSERT_EQ(request(fd, VIDIOC_G_FMT, &now), 0);
        EXPECT_EQ(now.fmt.pix.pixelformat, c.gotFourcc);
        EXPECT_EQ(now.fmt.pix.width, c.gotWidth);
        EXPECT_EQ(now.fmt.pix.height, c.gotHeight);
        EXPECT_EQ(now.fmt.pix.field, V4L2_FIELD_NONE);
        // For Motion-JPEG the lower bound is zero; for YUYV it is two bytes per pixel.
        EXPECT_GE(now.fmt.pix.sizeimage, c.gotWidth * c.gotHeight * (c.gotFourcc == YUYV ? 2 : 0));
        // The chosen rate and width must reach the stream itself, not only the ioctl answers.
        const StreamInfo info = stream("video0");
        EXPECT_EQ(info.fps, c.gotFps);
        EXPECT_EQ(info.width, c.gotWidth);
        // Closing and unplugging lets the next case's plug start again from its profile's
        // defaults.
        calls().close(fd);
        unplug("video0");
    }
}

} // namespace
} // namespace v4l2double::testing
