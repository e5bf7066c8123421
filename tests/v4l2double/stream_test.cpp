// Streams as the driver sees them: frames paced by the test, dark at first, then the scene
// with the picture controls applied; the newest frame kept when buffers run short; damaged
// frames on demand.
#include <cerrno>
#include <functional>
#include <linux/videodev2.h>

#include "capture.h"
#include "double_fixture.h"
#include "frame_check.h"

namespace v4l2double::testing {
namespace {

// Manual pacing means frames arrive only when the test advances the camera.
class Streams : public DoubleTest {
  protected:
    Streams() { setManualPacing(true); }

    // Plugs the profile at video0 and opens it without blocking.
    int plugAndOpen(const char* name) {
        plug("video0", profile(name));
        return open("video0", O_RDWR | O_NONBLOCK);
    }

    // Advances one frame period and dequeues what it brought.
    std::optional<RgbFrame> nextPicture(Capture& capture, v4l2_buffer& buffer) {
        // Advances exactly one period, so each call can bring at most one new frame. An empty
        // result means the dequeue failed; otherwise the frame is converted with the negotiated
        // format, and the damaged-frame test reads a failed conversion as a frame that did not
        // decode.
        advance("video0");
        if (capture.dequeue(buffer) != 0) {
            return std::nullopt;
        }
        const v4l2_pix_format& pix = capture.format().fmt.pix;
        return RgbFrame::from(pix.pixelformat, capture.data(buffer), pix.width, pix.height);
    }
};

// Where the scene has its flat patches, as fractions of the picture.
constexpr double kRedX = 1.0 / 6, kPatchY = 0.3;
// The grey patches are sampled along one row, at different horizontal positions.
constexpr double kGreyRowY = 0.55, kDarkGreyX = 0.3, kMidGreyX = 0.5;

// Across profiles and both formats, frames must carry counting sequences and monotonic timestamps.
// The first two must be dark, and later ones must show the red patch and differ from the frame
// before.
TEST_F(Streams, YuyvAndMotionJpegFramesShowTheSceneAfterTwoDarkOnes) {
    struct Case {
        const char* profile;
        std::uint32_t fourcc;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"integrated-notebook", V4L2_PIX_FMT_YUYV, 320, 240},
        {"desktop-webcam", V4L2_PIX_FMT_MJPEG, 640, 480},
        {"integrated-notebook", V4L2_PIX_FMT_MJPEG, 320, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile + std::string(c.fourcc == V4L2_PIX_FMT_MJPEG ? " MJPG" : " YUYV"));
        const int fd = plugAndOpen(c.profile);
        ASSERT_GE(fd, 0);
        {
            Capture capture(calls(), fd);
            ASSERT_EQ(capture.setFormat(c.fourcc, c.width, c.height), 0);
            const v4l2_pix_format& pix = capture.format().fmt.pix;
            EXPECT_EQ(pix.pixelformat, c.fourcc);
            // YUYV packs two bytes per pixel, so a 320-wide line is 640 bytes. MJPEG is compressed
            // and reports 0.
            EXPECT_EQ(pix.bytesperline, c.fourcc == V4L2_PIX_FMT_YUYV ? c.width * 2 : 0);
            ASSERT_EQ(capture.start(4), 0);
            std::vector<std::uint8_t> previous;
            std::int64_t previousTime = 0;
            for (std::uint32_t frame = 0; frame < 4; ++frame) {
                SCOPED_TRACE(frame);
                v4l2_buffer buffer{};
                const auto picture = nextPicture(capture, buffer);
                ASSERT_TRUE(picture);
                // Sequence numbers start at 0 for each stream and rise by one per delivered frame.
                EXPECT_EQ(buffer.sequence, frame);
                EXPECT_EQ(buffer.flags & V4L2_BUF_FLAG_TIMESTAMP_MASK,
                          V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC);
                // The timestamp is taken in microseconds and must never go backwards.
                const std::int64_t time =
                    buffer.timestamp.tv_sec * 1'000'000LL + buffer.timestamp.tv_usec;
                EXPECT_GE(time, previousTime);
                previousTime = time;
                if (c.fourcc == V4L2_PIX_FMT_MJPEG) {
                    // A compressed frame fills only part of its buffer, and the test expects it to
                    // carry no Huffman tables.
                    EXPECT_LT(buffer.bytesused, buffer.length);
                    EXPECT_FALSE(hasHuffmanTables(capture.data(buffer)));
                } else {
                    EXPECT_EQ(buffer.bytesused, c.width * c.height * 2);
                }
                // Frames 0 and 1 must be dark, with brightest below 30. Frame 2 is compared with
                // the empty vector, so it differs trivially; frame 3 must differ from frame 2's
                // bytes.
                if (frame < 2) {
                    EXPECT_LT(picture->brightest(), 30);
                } else {
                    const Rgb red = picture->at(kRedX, kPatchY);
                    EXPECT_GT(red.r, 180);
                    EXPECT_LT(red.g, 80);
                    EXPECT_LT(red.b, 80);
                    const auto data = capture.data(buffer);
                    EXPECT_NE(std::vector(data.begin(), data.end()), previous) << "nothing moved";
                    previous.assign(data.begin(), data.end());
                }
                ASSERT_EQ(capture.requeue(buffer), 0);
            }
        }
        // The inner scope ends first, so Capture is torn down while the descriptor is still open.
        calls().close(fd);
        unplug("video0");
    }
}

TEST_F(Streams, FramesComeOnePerPeriodAndTheNewestIsKeptWhenBuffersRunShort) {
    const int fd = plugAndOpen("integrated-notebook");
    ASSERT_GE(fd, 0);
    Capture capture(calls(), fd);
    ASSERT_EQ(capture.setFormat(V4L2_PIX_FMT_YUYV, 320, 240), 0);
    // Before streaming starts, poll reports an error, not readiness.
    EXPECT_EQ(pollNow(fd) & POLLERR, POLLERR) << "not streaming yet";
    // Only two buffers, so when three frames arrive the oldest undelivered one is overwritten.
    ASSERT_EQ(capture.start(2), 0);
    auto write = [&](std::uint32_t id, std::int32_t value) {
        v4l2_control control{id, value};
        ASSERT_EQ(request(fd, VIDIOC_S_CTRL, &control), 0);
    };
    struct Step {
        const char* what;
        std::function<void()> before;
        unsigned periods;
        std::vector<std::uint32_t> sequences; // dequeued, before EAGAIN
    };
    // Trace: after frame 0, three periods produce frames 1, 2 and 3, but only 2 and 3 fit. Stalled
    // periods use no sequence numbers, so release resumes at 4. Aperture priority with low
    // brightness takes two periods for frame 5, and brightness 0 brings frame 6 in one.
    const Step steps[] = {
        {"nothing is due before the first period", [] {}, 0, {}},
        {"one period, one frame", [] {}, 1, {0}},
        {"three periods, two buffers: the oldest frame is lost", [] {}, 3, {2, 3}},
        {"a stalled camera sends nothing", [] { stall("video0", true); }, 2, {}},
        {"released, it goes on", [] { stall("video0", false); }, 1, {4}},
        {"aperture priority in the dark halves the rate",
         [&] {
             write(V4L2_CID_EXPOSURE_AUTO_PRIORITY, 1);
             write(V4L2_CID_BRIGHTNESS, -10);
         },
         1,
         {}},
        {"the second period brings the frame", [] {}, 1, {5}},
        {"at the default brightness, the full rate",
         [&] { write(V4L2_CID_BRIGHTNESS, 0); },
         1,
         {6}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        advance("video0", step.periods);
        // POLLIN must be set exactly when the step expects frames.
        EXPECT_EQ((pollNow(fd) & POLLIN) != 0, !step.sequences.empty());
        std::vector<v4l2_buffer> dequeued;
        std::vector<std::uint32_t> sequences;
        v4l2_buffer buffer{};
        // Drains every ready buffer. On a non-blocking descriptor the drain must end with EAGAIN.
        while (capture.dequeue(buffer) == 0) {
            sequences.push_back(buffer.sequence);
            dequeued.push_back(buffer);
        }
        EXPECT_EQ(errno, EAGAIN);
        EXPECT_EQ(sequences, step.sequences);
        // Buffers go back only after draining, so the next step starts with both queued.
        for (const v4l2_buffer& again : dequeued) {
            ASSERT_EQ(capture.requeue(again), 0);
        }
    }
    // Six frames reach the application: 0, 2, 3, 4, 5 and 6. Frame 1 was lost and does not count.
    EXPECT_EQ(stream("video0").delivered, 6u);
}

TEST_F(Streams, PictureControlsShowInTheYuyvPicture) {
    const int fd = plugAndOpen("integrated-notebook");
    ASSERT_GE(fd, 0);
    Capture capture(calls(), fd);
    ASSERT_EQ(capture.setFormat(V4L2_PIX_FMT_YUYV, 320, 240), 0);
    ASSERT_EQ(capture.start(2), 0);
    v4l2_buffer buffer{};
    std::optional<RgbFrame> before;
    // Frames 0 and 1 are dark, so after three loops `before` holds frame 2, the first scene frame.
    for (int frame = 0; frame < 3; ++frame) { // past the dark frames
        before = nextPicture(capture, buffer);
        ASSERT_TRUE(before);
        ASSERT_EQ(capture.requeue(buffer), 0);
    }
    struct Case {
        const char* what;
        std::uint32_t id;
        std::int32_t value;
        double x, y;
        std::function<bool(Rgb now, Rgb was)> holds;
    };
    const Case cases[] = {
        {"no saturation leaves red grey", V4L2_CID_SATURATION, 0, kRedX, kPatchY,
         [](Rgb now, Rgb) { return std::abs(now.r - now.g) < 12 && std::abs(now.g - now.b) < 12; }},
        {"more brightness lifts grey", V4L2_CID_BRIGHTNESS, 64, kMidGreyX, kGreyRowY,
         [](Rgb now, Rgb was) { return now.g > was.g + 50; }},
        {"more contrast darkens dark grey", V4L2_CID_CONTRAST, 95, kDarkGreyX, kGreyRowY,
         [](Rgb now, Rgb was) { return now.g < was.g - 30; }},
        {"a hue turn takes red away", V4L2_CID_HUE, 2000, kRedX, kPatchY,
         [](Rgb now, Rgb was) { return now.r < was.r - 100; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default is queried first so it can be restored after the case. Each case is
        // therefore measured against the same untouched `before` frame, not the previous case's
        // picture.
        v4l2_queryctrl query{};
        query.id = c.id;
        ASSERT_EQ(request(fd, VIDIOC_QUERYCTRL, &query), 0);
        v4l2_control control{c.id, c.value};
        ASSERT_EQ(request(fd, VIDIOC_S_CTRL, &control), 0);
        const auto now = nextPicture(capture, buffer);
        ASSERT_TRUE(now);
        const Rgb pixel = now->at(c.x, c.y);
        const Rgb was = before->at(c.x, c.y);
        EXPECT_TRUE(c.holds(pixel, was)) << "now " << pixel.r << "," << pixel.g << "," << pixel.b
                                         << " was " << was.r << "," << was.g << "," << was.b;
        ASSERT_EQ(capture.requeue(buffer), 0);
        control = {c.id, query.default_value};
        ASSERT_EQ(request(fd, VIDIOC_S_CTRL, &control), 0);
    }
}

// For each format, two frames are damaged on request after the dark ones. The test checks how each
// damage shows and that the next frame is healthy again.
TEST_F(Streams, DamagedFramesComeOnDemandAndTheStreamRecovers) {
    struct Case {
        std::uint32_t fourcc;
        std::function<void(const v4l2_buffer&, std::span<const std::uint8_t>, bool decodes)> check;
    };
    const Case cases[] = {
        {V4L2_PIX_FMT_MJPEG,
         [](const v4l2_buffer& buffer, std::span<const std::uint8_t>, bool decodes) {
             EXPECT_FALSE(decodes);
             EXPECT_EQ(buffer.flags & V4L2_BUF_FLAG_ERROR, 0u) << "the camera cannot tell";
         }},
        {V4L2_PIX_FMT_YUYV,
         [](const v4l2_buffer& buffer, std::span<const std::uint8_t> data, bool) {
             // Cut short, and known to be; or noise the camera cannot tell from a picture.
             if (data.size() < 320 * 240 * 2) {
                 EXPECT_NE(buffer.flags & V4L2_BUF_FLAG_ERROR, 0u);
             } else {
                 EXPECT_EQ(buffer.flags & V4L2_BUF_FLAG_ERROR, 0u);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fourcc == V4L2_PIX_FMT_MJPEG ? "MJPG" : "YUYV");
        const int fd = plugAndOpen("integrated-notebook");
        ASSERT_GE(fd, 0);
        {
            Capture capture(calls(), fd);
            ASSERT_EQ(capture.setFormat(c.fourcc, 320, 240), 0);
            ASSERT_EQ(capture.start(2), 0);
            v4l2_buffer buffer{};
            // Skips the two dark frames, sequences 0 and 1.
            for (int dark = 0; dark < 2; ++dark) {
                ASSERT_TRUE(nextPicture(capture, buffer));
                ASSERT_EQ(capture.requeue(buffer), 0);
            }
            // The next two frames, sequences 2 and 3, are damaged.
            corruptFrames("video0", 2);
            std::vector<std::uint32_t> sizes;
            for (int damaged = 0; damaged < 2; ++damaged) {
                // A frame counts as decoded when a dequeue succeeded and its conversion gave a
                // picture.
                const bool decodes = nextPicture(capture, buffer).has_value();
                ASSERT_EQ(buffer.sequence, 2u + damaged);
                c.check(buffer, capture.data(buffer), decodes);
                sizes.push_back(buffer.bytesused);
                ASSERT_EQ(capture.requeue(buffer), 0);
            }
            // The frame after the damage must show the red patch again. It is also the full-size
            // reference for the first damaged frame's shorter byte count.
            const auto healthy = nextPicture(capture, buffer);
            ASSERT_TRUE(healthy);
            EXPECT_GT(healthy->at(kRedX, kPatchY).r, 180);
            EXPECT_LT(sizes[0], buffer.bytesused) << "the first damaged frame is cut short";
        }
        calls().close(fd);
        unplug("video0");
    }
}

} // namespace
} // namespace v4l2double::testing
