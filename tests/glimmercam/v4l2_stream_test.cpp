// Frames from a real camera: the format chosen, the picture that reaches the preview, and what
// real cameras do wrong (damaged frames, stalls, another program holding the camera, pulling
// the plug, nodes that are no camera).
#include <cerrno>
#include <linux/videodev2.h>
#include <vector>

#include <gtest/gtest.h>

#include "v4l2/v4l2_camera.h"
#include "v4l2_fixture.h"

namespace glimmercam::testing {
namespace {

using v4l2::FrameStream;
using v4l2::V4l2Camera;

// The picture buffer handed to frame() holds 320 by 240 = 76800 pixels of one uint32 each.
constexpr std::size_t kPixels = 320 * 240;

// Keeps the picture, the number of the last frame shown (0 before any) and the time in ms that the
// tests pass to every frame call.
class StreamTest : public V4l2DoubleTest {
  protected:
    // Returns null when the open fails, after recording the error number, so callers ASSERT on the
    // result.
    std::unique_ptr<V4l2Camera> open(const char* name = "video0") {
        int error = 0;
        auto camera = V4l2Camera::open(node(name).string(), error);
        EXPECT_NE(camera, nullptr) << "open failed: " << error;
        return camera;
    }
    // One frame from the camera after `periods` frame periods, at the given time.
    std::uint64_t next(V4l2Camera& camera, unsigned periods = 1) {
        // Advances only the double's video0, so it serves cameras opened on that node; it does not
        // update last_ itself.
        v4l2double::advance("video0", periods);
        // Returns 0 when no frame newer than last_ was decoded; otherwise it returns the new
        // frame's number and the picture is rewritten.
        return camera.frame(last_, picture_.data(), now_);
    }
    // Starts the stream and takes its first frame that is shown, after the settling frames.
    std::uint64_t firstFrame(V4l2Camera& camera) {
        // The first call with 0 starts the stream and yields nothing. Advancing kSettlingFrames +
        // 1 periods then gives one frame past the settling frames, since only the newest waiting
        // frame is decoded.
        camera.frame(0, picture_.data(), now_);
        last_ = next(camera, FrameStream::kSettlingFrames + 1);
        return last_;
    }
    // Builds a camera profile from one card line and a brightness control ranging from 0 to 255
    // with default 128, followed by the given format lines.
    static std::string text(const char* formats) {
        return std::string("card: Test Camera    driver: uvcvideo    bus: usb-1\n"
                           "control brightness 0x00980900 int min=0 max=255 step=1 default=128\n") +
               formats;
    }

    std::vector<std::uint32_t> picture_ = std::vector<std::uint32_t>(kPixels);
    std::uint64_t last_ = 0;
    std::uint64_t now_ = 1000;
};

// Averages the three low bytes of every packed pixel, giving a level from 0 to 255; a picture of
// pixels 0x00102030 gives (16 + 32 + 48) / 3 = 32.
double meanLevel(const std::vector<std::uint32_t>& picture) {
    double sum = 0;
    for (std::uint32_t p : picture) {
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    }
    return sum / (3.0 * picture.size());
}

// YUYV 320x240 is chosen over MJPG of the same size and over a larger YUYV, and at 640x480 YUYV
// wins over MJPG. MJPG 1280x720 at 30 is chosen over YUYV 1280x720 at 10 and over MJPG 1920x1080,
// and a lone format is taken even at 10.
TEST_F(StreamTest, TheFormatNearestThePreviewIsChosen) {
    const struct {
        const char* formats;
        std::uint32_t pixelformat;
        std::uint32_t width, height;
    } cases[] = {
        {"format MJPG 320x240 30\nformat YUYV 640x480 30\nformat YUYV 320x240 30\n",
         V4L2_PIX_FMT_YUYV, 320, 240},
        {"format MJPG 640x480 30\nformat YUYV 640x480 30\n", V4L2_PIX_FMT_YUYV, 640, 480},
        {"format YUYV 1280x720 10\nformat MJPG 1920x1080 30\nformat MJPG 1280x720 30\n",
         V4L2_PIX_FMT_MJPEG, 1280, 720},
        {"format YUYV 1280x720 10\n", V4L2_PIX_FMT_YUYV, 1280, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formats);
        v4l2double::plugText("video0", text(c.formats));
        auto camera = open();
        ASSERT_NE(camera, nullptr);
        // The stream is set up on the first frame call, so the double can only report the chosen
        // format after it.
        camera->frame(0, picture_.data(), now_);
        const auto info = v4l2double::stream("video0");
        EXPECT_TRUE(info.streaming);
        EXPECT_EQ(info.pixelformat, c.pixelformat);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        // The camera is closed before its node is unplugged, so the next case plugs and opens a
        // fresh one.
        camera.reset();
        v4l2double::unplug("video0");
    }
}

TEST_F(StreamTest, FramesArriveOnceEachAfterTheSettlingFrames) {
    const char* formats[] = {"format YUYV 640x480 30\n", "format MJPG 1280x720 30\n"};
    for (const char* f : formats) {
        SCOPED_TRACE(f);
        v4l2double::plugText("video0", text(f));
        auto camera = open();
        ASSERT_NE(camera, nullptr);
        // Each format opens a new camera whose frame numbers start again, so the last frame seen
        // is cleared.
        last_ = 0;
        // The first frames after the stream starts are dark or half written: not shown.
        EXPECT_EQ(camera->frame(0, picture_.data(), now_), 0u);
        for (unsigned i = 0; i < FrameStream::kSettlingFrames; ++i) {
            EXPECT_EQ(next(*camera), 0u);
        }
        last_ = next(*camera);
        ASSERT_NE(last_, 0u);
        EXPECT_GT(meanLevel(picture_), 20) << "the picture is no black frame";
        // Nothing new: nothing again.
        EXPECT_EQ(camera->frame(last_, picture_.data(), now_), 0u);
        // Three periods pass: only the newest of them is decoded.
        const std::uint64_t newest = next(*camera, 3);
        // The number grows by one for each decoded frame, not for each period: three periods
        // passed, yet it is last_ + 1.
        EXPECT_EQ(newest, last_ + 1);
        camera.reset();
        v4l2double::unplug("video0");
    }
}

TEST_F(StreamTest, ABrightnessChangeReachesThePicture) {
    v4l2double::plug("video0", v4l2double::profile("integrated-notebook"));
    auto camera = open();
    ASSERT_NE(camera, nullptr);
    firstFrame(*camera);
    ASSERT_NE(last_, 0u);
    const double before = meanLevel(picture_);
    // Writes 63 to control 0; the next frame must then be more than 20 levels brighter on average
    // than the one before.
    ASSERT_EQ(camera->write(0, 63), Sensor::Write::Taken);
    last_ = next(*camera);
    ASSERT_NE(last_, 0u);
    EXPECT_GT(meanLevel(picture_), before + 20);
}

TEST_F(StreamTest, ADamagedFrameIsDroppedAndCountedNeverShown) {
    v4l2double::plugText("video0", text("format MJPG 1280x720 30\n"));
    auto camera = open();
    ASSERT_NE(camera, nullptr);
    firstFrame(*camera);
    ASSERT_NE(last_, 0u);
    // A copy of the last sound picture, to prove that the two damaged frames leave it untouched.
    const std::vector<std::uint32_t> good = picture_;
    v4l2double::corruptFrames("video0", 2);
    EXPECT_EQ(next(*camera), 0u) << "a truncated frame";
    EXPECT_EQ(next(*camera), 0u) << "a garbage frame";
    EXPECT_EQ(picture_, good) << "the picture was touched by a damaged frame";
    EXPECT_NE(next(*camera), 0u) << "the next sound frame shows";
    EXPECT_NE(camera->describe().find("2 dropped"), std::string::npos) << camera->describe();
}

TEST_F(StreamTest, AStalledCameraIsRestartedOnceThenGivenUp) {
    v4l2double::plug("video0", v4l2double::profile("integrated-notebook"));
    auto camera = open();
    ASSERT_NE(camera, nullptr);
    firstFrame(*camera);
    ASSERT_NE(last_, 0u);
    v4l2double::stall("video0", true);
    // One ms short of kStallMs there is neither a restart nor a loss of the camera.
    now_ += FrameStream::kStallMs - 1;
    EXPECT_EQ(next(*camera), 0u);
    EXPECT_FALSE(camera->gone());
    now_ += 1; // two seconds without a frame: the stream starts again
    EXPECT_EQ(next(*camera), 0u);
    EXPECT_FALSE(camera->gone());
    EXPECT_NE(camera->describe().find("1 restarts"), std::string::npos) << camera->describe();
    // A further full kStallMs without frames after the restart makes the camera gone and unusable.
    now_ += FrameStream::kStallMs;
    EXPECT_EQ(next(*camera), 0u);
    EXPECT_TRUE(camera->gone()) << "silent after its restart: unavailable";
    EXPECT_FALSE(camera->usable());
}

TEST_F(StreamTest, ARestartThatBringsFramesBackKeepsTheCamera) {
    v4l2double::plug("video0", v4l2double::profile("integrated-notebook"));
    auto camera = open();
    ASSERT_NE(camera, nullptr);
    firstFrame(*camera);
    v4l2double::stall("video0", true);
    // The stall time passing starts the single restart; the stall then ends, and after the
    // settling frames of the new stream a frame is shown.
    now_ += FrameStream::kStallMs;
    next(*camera);
    v4l2double::stall("video0", false);
    now_ += 100;
    EXPECT_NE(next(*camera, FrameStream::kSettlingFrames + 1), 0u);
    EXPECT_FALSE(camera->gone());
}

TEST_F(StreamTest, ACameraHeldByAnotherProgramIsNotUsable) {
    v4l2double::plug("video0", v4l2double::profile("desktop-webcam"));
    auto camera = open();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->usable());
    // Once another program holds the node, the open camera reports itself unusable and gives no
    // frame.
    v4l2double::holdByOtherProgram("video0", true);
    EXPECT_FALSE(camera->usable());
    EXPECT_EQ(camera->frame(0, picture_.data(), now_), 0u);
    v4l2double::holdByOtherProgram("video0", false);
}

TEST_F(StreamTest, UnpluggedInMidStream) {
    v4l2double::plug("video0", v4l2double::profile("desktop-webcam"));
    auto camera = open();
    ASSERT_NE(camera, nullptr);
    firstFrame(*camera);
    ASSERT_NE(last_, 0u);
    v4l2double::unplug("video0");
    // After the unplug the next frame call finds the node gone; a later write reports Gone instead
    // of Taken.
    EXPECT_EQ(camera->frame(last_, picture_.data(), now_), 0u);
    EXPECT_TRUE(camera->gone());
    EXPECT_FALSE(camera->usable());
    EXPECT_EQ(camera->write(0, 40), Sensor::Write::Gone);
}

TEST_F(StreamTest, BadNodesLeaveAClearState) {
    // A node that is no camera, and one that cannot be opened, are no cameras.
    v4l2double::plug("video0", v4l2double::profile("not-a-camera"));
    int error = 0;
    // A node whose profile is no camera and a node never plugged both give null.
    EXPECT_EQ(V4l2Camera::open(node().string(), error), nullptr);
    EXPECT_EQ(V4l2Camera::open(node("video9").string(), error), nullptr);
    // A camera that refuses every format opens, but gives no picture and is given up.
    v4l2double::plug("video1", v4l2double::profile("refuses-formats"));
    auto refusing = V4l2Camera::open(node("video1").string(), error);
    ASSERT_NE(refusing, nullptr);
    EXPECT_EQ(refusing->frame(0, picture_.data(), now_), 0u);
    EXPECT_TRUE(refusing->gone());
}

TEST_F(StreamTest, AnUnusuallyLongControlListIsCut) {
    std::string profile = text("format YUYV 320x240 30\n");
    // Adds 3000 integer controls with ids counting up from 0x009a2000, each line fitting the
    // 128-byte buffer.
    for (int i = 0; i < 3000; ++i) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "control extra%d 0x%08x int min=0 max=1 step=1 default=0\n", i,
                      0x009a2000 + i);
        profile += line;
    }
    v4l2double::plugText("video0", profile);
    auto camera = open();
    ASSERT_NE(camera, nullptr);
    // Brightness is still control 0 in spite of the long list, and in this profile writing 63 sets
    // it to 255, its maximum.
    EXPECT_EQ(camera->write(0, 63), Sensor::Write::Taken);
    EXPECT_EQ(control(V4L2_CID_BRIGHTNESS), 255);
}

TEST_F(StreamTest, ACameraThatDisappearsDuringAnyCallNeverBreaksAnything) {
    // Each request in turn fails with ENODEV, 1000 times over, while the camera opens, applies
    // kFactoryPicture and streams.
    const unsigned long requests[] = {
        VIDIOC_QUERYCAP,    VIDIOC_QUERY_EXT_CTRL, VIDIOC_QUERYMENU, VIDIOC_G_EXT_CTRLS,
        VIDIOC_S_EXT_CTRLS, VIDIOC_TRY_EXT_CTRLS,  VIDIOC_ENUM_FMT,  VIDIOC_ENUM_FRAMESIZES,
        VIDIOC_S_FMT,       VIDIOC_S_PARM,         VIDIOC_REQBUFS,   VIDIOC_QUERYBUF,
        VIDIOC_QBUF,        VIDIOC_DQBUF,          VIDIOC_STREAMON,
    };
    for (unsigned long request : requests) {
        SCOPED_TRACE(v4l2::requestName(request));
        v4l2double::plug("video0", v4l2double::profile("integrated-notebook"));
        v4l2double::failIoctl("video0", request, ENODEV, 1000);
        int error = 0;
        auto camera = V4l2Camera::open(node().string(), error);
        if (camera) {
            camera->apply(Camera::kFactoryPicture);
            // Up to four rounds, each moving the clock by kStallMs, leave room for a stall restart
            // and for giving up.
            for (int i = 0; i < 4 && !camera->gone(); ++i) {
                next(*camera);
                now_ += FrameStream::kStallMs;
            }
            // Without its menus the camera only loses its mode controls.
            EXPECT_TRUE(camera->gone() || request == VIDIOC_QUERYMENU)
                << "the camera was never found gone";
        }
        // The camera is closed before the double is reset; manual pacing and the clock of 1000 are
        // set again so that each request starts from the same state.
        camera.reset();
        v4l2double::reset();
        v4l2double::setManualPacing(true);
        now_ = 1000;
    }
}

} // namespace
} // namespace glimmercam::testing
