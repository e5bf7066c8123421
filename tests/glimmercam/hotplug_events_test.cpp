// Which changes in the device directory make the driver look over its cameras again: the
// directory is /dev, where other programs open and close /dev/null and the like all the time.
#include <sys/inotify.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "v4l2/hotplug.h"

namespace glimmercam::testing {
namespace {

struct Event {
    std::uint32_t mask;
    std::string name;
};

// Events as the kernel lays them out: each name NUL-padded to a multiple of its header's size.
std::vector<char> layOut(const std::vector<Event>& events) {
    std::vector<char> out;
    for (const Event& e : events) {
        inotify_event header{};
        header.wd = 1;
        header.mask = e.mask;
        header.len = e.name.empty() ? 0 : static_cast<std::uint32_t>((e.name.size() / 16 + 1) * 16);
        const std::size_t at = out.size();
        out.resize(at + sizeof header + header.len, '\0');
        std::memcpy(out.data() + at, &header, sizeof header);
        std::memcpy(out.data() + at + sizeof header, e.name.data(), e.name.size());
    }
    return out;
}

TEST(HotplugEvents, OnlyAVideoNodeOrLostEventsConcernTheCameras) {
    const struct {
        const char* what;
        std::vector<Event> events;
        bool concerns;
    } cases[] = {
        {"a write to /dev/null", {{IN_CLOSE_WRITE, "null"}}, false},
        {"terminals and the v4l folder", {{IN_ATTRIB, "pts"}, {IN_CREATE, "v4l"}}, false},
        {"a camera plugged in", {{IN_CREATE, "video0"}}, true},
        {"a camera behind other noise", {{IN_CLOSE_WRITE, "null"}, {IN_DELETE, "video12"}}, true},
        {"a camera's access rights changed", {{IN_ATTRIB, "video2"}}, true},
        {"events were lost", {{IN_Q_OVERFLOW, ""}}, true},
    };
    for (const auto& c : cases) {
        const std::vector<char> buffer = layOut(c.events);
        EXPECT_EQ(v4l2::concernsVideoNodes(buffer.data(), buffer.size()), c.concerns) << c.what;
    }
}

TEST(HotplugEvents, AnEventCutShortIsNotReadPastTheBuffer) {
    const std::vector<char> buffer = layOut({{IN_CREATE, "video0"}});
    // The header alone: its name lies beyond what was read.
    EXPECT_FALSE(v4l2::concernsVideoNodes(buffer.data(), sizeof(inotify_event)));
    EXPECT_FALSE(v4l2::concernsVideoNodes(buffer.data(), sizeof(inotify_event) - 1));
}

} // namespace
} // namespace glimmercam::testing
