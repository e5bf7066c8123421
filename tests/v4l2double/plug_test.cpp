// Cameras come and go as files: the device tree the kernel would show, the button's event
// node, the node kinds, and unplugging (by the test or by another process removing the file).
#include <cerrno>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <future>
#include <linux/input.h>
#include <linux/videodev2.h>
#include <sys/mman.h>

#include "capture.h"
#include "double_fixture.h"

namespace v4l2double::testing {
namespace {

namespace fs = std::filesystem;

using Plugging = DoubleTest;

// The entry point found through dlopen must return the same call table the fixture drives, with
// dev and sys directories under the fixture's directory.
TEST_F(Plugging, TheLibraryTheDriverLoadsIsTheInstanceTheTestSteers) {
    void* library = ::dlopen(V4L2DOUBLE_LIBRARY, RTLD_NOW);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto entry =
        reinterpret_cast<vistrel_v4l2_double_fn>(::dlsym(library, VISTREL_V4L2_DOUBLE_SYMBOL));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), &calls());
    // The reported paths are compared with the canonical fixture directory, so a fixture directory
    // reached through a symlink still matches.
    EXPECT_EQ(fs::path(calls().device_directory), fs::canonical(directory()) / "dev");
    EXPECT_EQ(fs::path(calls().sysfs_directory), fs::canonical(directory()) / "sys");
    ::dlclose(library);
}

TEST_F(Plugging, CamerasAppearInTheDeviceTreeAsTheKernelLaysThemOut) {
    // video0 and video1 must resolve to one device directory, so their profiles must name the same
    // bus; video2 must name another.
    plug("video0", profile("integrated-notebook"));
    plug("video1", profile("not-a-camera")); // the integrated camera's metadata node
    plug("video2", profile("desktop-webcam"));
    const fs::path sys = calls().sysfs_directory;
    const fs::path dev = calls().device_directory;
    // Resolving the class entry's device link yields the interface directory that each node sits
    // under.
    auto device = [&](const char* node) {
        return fs::canonical(sys / "class/video4linux" / node / "device");
    };
    EXPECT_EQ(device("video0"), device("video1")) << "one USB interface, two nodes";
    EXPECT_NE(device("video0"), device("video2"));

    // The rule that finds a camera's button: its input device lies under the camera's device.
    std::vector<std::string> buttons;
    // Every input class entry is examined: only video2's interface may own one, and none may sit
    // under video0's.
    for (const auto& entry : fs::directory_iterator(sys / "class/input")) {
        const fs::path input = fs::canonical(entry.path() / "device");
        // The trailing '/' stops a device path from matching another that only shares its prefix,
        // such as 1-6 against 1-60.
        if (input.string().starts_with(device("video2").string() + "/")) {
            buttons.push_back(entry.path().filename());
        }
        EXPECT_FALSE(input.string().starts_with(device("video0").string() + "/"));
    }
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(dev / "input" / buttons[0]));

    struct Link {
        const char* name;
        const char* node;
    };
    // Spaces in the card become underscores, and the metadata node carries index 1.
    const Link links[] = {
        {"usb-Integrated_Camera:_Integrated_C-video-index0", "video0"},
        {"usb-Integrated_Camera:_Integrated_C-video-index1", "video1"},
        {"usb-USB_Webcam_HD-video-index0", "video2"},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        // Both sides are resolved, so each by-id link must lead to the node file itself.
        EXPECT_EQ(fs::canonical(dev / "v4l/by-id" / link.name), fs::canonical(dev / link.node));
    }

    // Unplugging one camera removes its by-id link, event node and class entries, while the other
    // cameras keep theirs.
    unplug("video2");
    EXPECT_FALSE(fs::exists(dev / "v4l/by-id/usb-USB_Webcam_HD-video-index0"));
    EXPECT_FALSE(fs::exists(dev / "input" / buttons[0]));
    EXPECT_FALSE(fs::exists(sys / "class/input" / buttons[0]));
    EXPECT_FALSE(fs::exists(sys / "class/video4linux/video2"));
    EXPECT_TRUE(fs::exists(sys / "class/video4linux/video0"));
}

// Each case plugs one profile at video0, runs the queries and unplugs again, so the same node name
// is reused across cases.
TEST_F(Plugging, EachKindOfNodeAnswersAsItsProfileSays) {
    constexpr std::uint32_t kVideo =
        V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
    constexpr std::uint32_t kMeta =
        V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
    struct Case {
        const char* profile;
        std::uint32_t deviceCaps;
        bool metadataInDevice; // a USB video class device has both kinds of node
        int enumerate, set, trial, control;
    };
    // The expected results are errno codes, with 0 for success; the metadata node rejects video
    // format calls with EINVAL and answers QUERYCTRL with ENOTTY.
    const Case cases[] = {
        {"integrated-notebook", kVideo, true, 0, 0, 0, 0},
        {"minimal-camera", kVideo, false, 0, 0, 0, 0},
        {"not-a-camera", kMeta, true, EINVAL, EINVAL, EINVAL, ENOTTY},
        {"refuses-formats", kVideo, true, 0, EINVAL, EINVAL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        plug("video0", profile(c.profile));
        const int fd = open("video0");
        ASSERT_GE(fd, 0);
        v4l2_capability capability{};
        ASSERT_EQ(request(fd, VIDIOC_QUERYCAP, &capability), 0);
        EXPECT_EQ(capability.device_caps, c.deviceCaps);
        EXPECT_NE(capability.capabilities & V4L2_CAP_DEVICE_CAPS, 0u);
        // capabilities describes the whole device, so a video node that shares its device with a
        // metadata node reports META_CAPTURE here even though its device_caps lack it.
        EXPECT_EQ((capability.capabilities & V4L2_CAP_META_CAPTURE) != 0, c.metadataInDevice);

        v4l2_fmtdesc description{};
        description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        EXPECT_EQ(request(fd, VIDIOC_ENUM_FMT, &description), c.enumerate);
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = 640;
        format.fmt.pix.height = 480;
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
        EXPECT_EQ(request(fd, VIDIOC_TRY_FMT, &format), c.trial);
        EXPECT_EQ(request(fd, VIDIOC_S_FMT, &format), c.set);
        v4l2_queryctrl query{};
        // An id of just V4L2_CTRL_FLAG_NEXT_CTRL asks for the first control the node has.
        query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
        EXPECT_EQ(request(fd, VIDIOC_QUERYCTRL, &query), c.control);
        v4l2_audio audio{};
        EXPECT_EQ(request(fd, VIDIOC_G_AUDIO, &audio), ENOTTY) << "no camera has sound here";
        calls().close(fd);
        unplug("video0");
    }
}

// Two ways of unplugging run in turn against a streaming descriptor; each must leave every call
// failing with ENODEV while close still succeeds.
TEST_F(Plugging, AnUnpluggedCameraFailsEveryCallAndComesBackAsANewOne) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& node)> unplugIt;
    };
    const Case cases[] = {
        {"unplugged by the test", [](const fs::path&) { unplug("video0"); }},
        {"its file removed by another process", [](const fs::path& node) { fs::remove(node); }},
    };
    // Manual pacing keeps frames from falling due on their own, so dequeue sees only the unplug.
    setManualPacing(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plug("video0", profile("integrated-notebook"));
        const int fd = open("video0", O_RDWR | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        // A non-default brightness set before unplugging lets the test check that a re-plugged
        // camera does not keep it.
        v4l2_control brightness{V4L2_CID_BRIGHTNESS, 20};
        ASSERT_EQ(request(fd, VIDIOC_S_CTRL, &brightness), 0);
        {
            Capture capture(calls(), fd);
            ASSERT_EQ(capture.start(2), 0);
            // Removing dev/video0 from outside must be noticed in the same way as an unplug by the
            // test.
            c.unplugIt(directory() / "dev/video0");

            v4l2_buffer buffer{};
            EXPECT_EQ(capture.dequeue(buffer), ENODEV);
            v4l2_capability capability{};
            EXPECT_EQ(request(fd, VIDIOC_QUERYCAP, &capability), ENODEV);
            // POLLERR and POLLHUP must both be set.
            EXPECT_EQ(pollNow(fd) & (POLLERR | POLLHUP), POLLERR | POLLHUP);
            errno = 0;
            EXPECT_EQ(calls().mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0), MAP_FAILED);
            EXPECT_EQ(errno, ENODEV);
        }
        // The Capture scope has ended first, so its cleanup ran while the descriptor was still
        // open; close must then succeed, while a new open finds no file.
        EXPECT_EQ(calls().close(fd), 0);
        EXPECT_EQ(open("video0"), -1);
        EXPECT_EQ(errno, ENOENT);

        // The same name plugged again is a new camera: its controls start at their defaults and it
        // is not streaming.
        plug("video0", profile("integrated-notebook"));
        const int again = open("video0");
        ASSERT_GE(again, 0);
        brightness.value = 99;
        ASSERT_EQ(request(again, VIDIOC_G_CTRL, &brightness), 0);
        EXPECT_EQ(brightness.value, 0) << "a camera plugged again starts from its defaults";
        EXPECT_FALSE(stream("video0").streaming);
        calls().close(again);
        unplug("video0");
    }
}

// The dequeue blocks on another thread, since the descriptor lacks O_NONBLOCK and manual pacing
// makes no frame due, and unplugging must wake it with ENODEV.
TEST_F(Plugging, ADequeueWaitingForAFrameReturnsWhenTheCameraIsUnplugged) {
    setManualPacing(true);
    plug("video0", profile("integrated-notebook"));
    const int fd = open("video0"); // blocking
    ASSERT_GE(fd, 0);
    {
        Capture capture(calls(), fd);
        ASSERT_EQ(capture.start(2), 0);
        auto waiting = std::async(std::launch::async, [&] {
            v4l2_buffer buffer{};
            return capture.dequeue(buffer);
        });
        unplug("video0");
        // get() waits for the blocked dequeue, so the test would hang if the unplug did not wake
        // it.
        EXPECT_EQ(waiting.get(), ENODEV);
    }
    calls().close(fd);
}

TEST_F(Plugging, TheStillImageButtonReportsPressAndReleaseRecords) {
    // This profile is expected to bring a button, and the loop below keeps the last input class
    // entry it finds.
    plug("video0", profile("desktop-webcam"));
    const fs::path sys = calls().sysfs_directory;
    std::string event;
    for (const auto& entry : fs::directory_iterator(sys / "class/input")) {
        event = entry.path().filename();
    }
    ASSERT_FALSE(event.empty());
    const int fd = open("input/" + event, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);

    // EVIOCGBIT fills a bitmask of the supported key codes; KEY_CAMERA's bit is bit KEY_CAMERA % 8
    // of byte KEY_CAMERA / 8.
    std::uint8_t keys[KEY_CNT / 8 + 1] = {};
    ASSERT_GE(calls().ioctl(fd, EVIOCGBIT(EV_KEY, sizeof keys), keys), 0);
    EXPECT_TRUE(keys[KEY_CAMERA / 8] & (1 << KEY_CAMERA % 8));

    input_event records[4] = {};
    // Before any press, a non-blocking read fails with EAGAIN and poll reports nothing ready.
    EXPECT_EQ(calls().read(fd, records, sizeof records), -1);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_EQ(pollNow(fd), 0);

    struct Case {
        bool down;
        std::size_t readSize; // records a read asks for
    };
    // A press is read with a four-record buffer and a release one record at a time, so both whole
    // and partial reads must yield the same pair: the key event, then SYN_REPORT.
    for (const Case& c : {Case{true, 4}, Case{false, 1}}) {
        SCOPED_TRACE(c.down ? "press" : "release");
        pressButton("video0", c.down);
        EXPECT_EQ(pollNow(fd), POLLIN);
        std::vector<input_event> got;
        // Reads repeat until the queue is empty; the last one fails and leaves errno at EAGAIN.
        for (ssize_t n; (n = calls().read(fd, records, c.readSize * sizeof(input_event))) > 0;) {
            got.insert(got.end(), records, records + n / sizeof(input_event));
        }
        EXPECT_EQ(errno, EAGAIN);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].type, EV_KEY);
        EXPECT_EQ(got[0].code, KEY_CAMERA);
        EXPECT_EQ(got[0].value, c.down ? 1 : 0);
        EXPECT_EQ(got[1].type, EV_SYN);
        EXPECT_EQ(got[1].code, SYN_REPORT);
    }

    unplug("video0");
    // After the unplug, the open event descriptor fails reads with ENODEV and polls with POLLERR.
    EXPECT_EQ(calls().read(fd, records, sizeof records), -1);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(pollNow(fd) & POLLERR, POLLERR);
    calls().close(fd);
}

TEST_F(Plugging, AFileThatIsNoProfileOpensAsANodeWithoutADevice) {
    // A file whose text does not parse as a profile exists but has no device behind it, so opening
    // it fails with ENXIO rather than ENOENT.
    std::ofstream(directory() / "dev/video0") << "card: half written";
    EXPECT_EQ(open("video0"), -1);
    EXPECT_EQ(errno, ENXIO);
}

} // namespace
} // namespace v4l2double::testing
