// Who may set up the stream, and the faults a test asks for.
#include <cerrno>
#include <functional>
#include <linux/videodev2.h>

#include "double_fixture.h"

namespace v4l2double::testing {
namespace {

class Access : public DoubleTest {
  protected:
    // Each test starts with video0 plugged from the integrated-notebook profile.
    Access() { plug("video0", profile("integrated-notebook")); }

    // Asks for 320 x 240 YUYV capture. request answers 0 on success or an error number, which is
    // the value the steps compare.
    int setFormat(int fd) {
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = 320;
        format.fmt.pix.height = 240;
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
        return request(fd, VIDIOC_S_FMT, &format);
    }
    int getFormat(int fd) {
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        return request(fd, VIDIOC_G_FMT, &format);
    }
    // A count of 0 frees the buffers.
    int requestBuffers(int fd, unsigned count) {
        v4l2_requestbuffers buffers{};
        buffers.count = count;
        buffers.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffers.memory = V4L2_MEMORY_MMAP;
        return request(fd, VIDIOC_REQBUFS, &buffers);
    }
    int setRate(int fd) {
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // One frame per 1/30 of a second.
        parameters.parm.capture.timeperframe = {1, 30};
        return request(fd, VIDIOC_S_PARM, &parameters);
    }
};

TEST_F(Access, TheStreamBelongsToTheFileThatSetItUpAndToNoOtherProgram) {
    int files[2] = {open("video0"), open("video0")};
    ASSERT_GE(files[0], 0);
    ASSERT_GE(files[1], 0);
    enum { A, B };
    struct Step {
        const char* what;
        int file;
        std::function<int(int fd)> act;
        int error;
    };
    // Closes the file, opens video0 again into the same slot and answers errno if the open fails.
    // Later steps read files[] when they run, so they get the fresh descriptor.
    auto reopen = [&](int file) {
        return [&, file](int fd) {
            calls().close(fd);
            files[file] = open("video0");
            return files[file] < 0 ? errno : 0;
        };
    };
    // Sets or clears the other program's hold and always answers 0.
    auto hold = [](bool held) {
        return [held](int) {
            holdByOtherProgram("video0", held);
            return 0;
        };
    };
    // The steps run in order, and each one depends on the claim the earlier steps left behind.
    // Closing A is what releases the stream to B.
    const Step steps[] = {
        {"A sets the format, and so holds the stream", A, [&](int fd) { return setFormat(fd); }, 0},
        {"B may read the format", B, [&](int fd) { return getFormat(fd); }, 0},
        {"B may not set it", B, [&](int fd) { return setFormat(fd); }, EBUSY},
        {"nor request buffers", B, [&](int fd) { return requestBuffers(fd, 2); }, EBUSY},
        {"A requests buffers", A, [&](int fd) { return requestBuffers(fd, 2); }, 0},
        {"A may not change the format under them", A, [&](int fd) { return setFormat(fd); }, EBUSY},
        {"A frees them", A, [&](int fd) { return requestBuffers(fd, 0); }, 0},
        {"and may set the format again", A, [&](int fd) { return setFormat(fd); }, 0},
        {"A closes", A, reopen(A), 0},
        {"now B may", B, [&](int fd) { return requestBuffers(fd, 2); }, 0},
        {"B closes", B, reopen(B), 0},
        {"another program takes the camera", A, hold(true), 0},
        {"A may not request buffers", A, [&](int fd) { return requestBuffers(fd, 2); }, EBUSY},
        {"nor set the rate", A, [&](int fd) { return setRate(fd); }, EBUSY},
        {"the other program lets go", A, hold(false), 0},
        {"A may", A, [&](int fd) { return requestBuffers(fd, 2); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The descriptor is looked up only when the step runs, so a reopened file is used.
        EXPECT_EQ(step.act(files[step.file]), step.error);
    }
    calls().close(files[A]);
    calls().close(files[B]);
}

TEST_F(Access, AnInjectedFaultFailsTheNextCallsOfItsRequestThenStops) {
    const int fd = open("video0");
    ASSERT_GE(fd, 0);
    v4l2_ext_control brightness{};
    brightness.id = V4L2_CID_BRIGHTNESS;
    brightness.value = 10;
    v4l2_ext_controls batch{};
    batch.count = 1;
    batch.controls = &brightness;
    struct Case {
        unsigned long code;
        int error;
        unsigned times;
        std::function<int()> act;
    };
    const Case cases[] = {
        {VIDIOC_G_FMT, EIO, 2, [&] { return getFormat(fd); }},
        {VIDIOC_S_FMT, ENODEV, 1, [&] { return setFormat(fd); }},
        {VIDIOC_S_EXT_CTRLS, EBUSY, 1, [&] { return request(fd, VIDIOC_S_EXT_CTRLS, &batch); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Arms c.times failures of c.code; here G_FMT fails twice with EIO before it works.
        failIoctl("video0", c.code, c.error, c.times);
        for (unsigned time = 0; time < c.times; ++time) {
            EXPECT_EQ(c.act(), c.error);
        }
        v4l2_capability capability{};
        // While the fault is armed, other requests still succeed.
        EXPECT_EQ(request(fd, VIDIOC_QUERYCAP, &capability), 0) << "other requests go on";
        // Once the armed failures are used up, the same call succeeds; for S_EXT_CTRLS this is the
        // write of brightness 10.
        EXPECT_EQ(c.act(), 0);
    }
    // One logged write means the failed batch stored nothing and only the retry did.
    EXPECT_EQ(writes("video0"), (std::vector<ControlWrite>{{V4L2_CID_BRIGHTNESS, 10}}))
        << "the refused batch wrote nothing";
    calls().close(fd);
}

} // namespace
} // namespace v4l2double::testing
