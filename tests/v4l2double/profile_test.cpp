// The shipped profiles reach the driver whole: what the control and format requests report,
// written back in the profile's own notation, is the profile. Damaged profiles are refused
// with the line at fault.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <linux/videodev2.h>
#include <sstream>
#include <unistd.h>

#include "double_fixture.h"

namespace v4l2double::testing {
namespace {

// The profile's lines that begin with one of `keywords`, spaces collapsed.
std::vector<std::string> profileLines(const std::filesystem::path& path,
                                      std::initializer_list<std::string> keywords) {
    // Reads the file line by line, cuts each line at its first '#', and rebuilds it from its
    // whitespace-separated words joined by single spaces. For example, "control  b   0x1  # note"
    // becomes "control b 0x1". A file that cannot be opened gives an empty list, because the first
    // getline fails.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        std::string collapsed;
        while (words >> word) {
            collapsed += (collapsed.empty() ? "" : " ") + word;
        }
        // A line is kept only if it begins with a keyword followed by a space, so "menu" matches
        // "menu m 1: One" but not "menus". The keywords passed here cannot both match one line.
        for (const std::string& keyword : keywords) {
            if (collapsed.starts_with(keyword + " ")) {
                lines.push_back(collapsed);
            }
        }
    }
    return lines;
}

// The lower-case name the V4L2 tools derive from the kernel's ("White Balance, Automatic"
// becomes white_balance_automatic).
std::string toolName(const char* kernelName) {
    // Letters and digits are lower-cased and kept. Any run of other characters becomes a single
    // underscore, and none is added at the start. In "White Balance, Automatic", the ", " run adds
    // only one '_' because the name already ends in '_'.
    std::string name;
    for (const char* c = kernelName; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    // Drops the underscore that a trailing non-alphanumeric leaves behind. For example, "Gain
    // (dB)" builds "gain_db_" and returns "gain_db".
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

// Puts the lowest byte first, so a V4L2 pixel-format code becomes the four letters written in the
// profile's format lines.
std::string fourcc(std::uint32_t code) {
    return {static_cast<char>(code), static_cast<char>(code >> 8), static_cast<char>(code >> 16),
            static_cast<char>(code >> 24)};
}

// Control-class entries are kept apart because the profile has no line for them; the test checks
// them against each case's expected list.
struct Enumerated {
    std::vector<std::string> controls; // control and menu lines
    std::vector<std::string> classes;
};

// Each query with NEXT_CTRL set returns the control that follows query.id. The loop ends at the
// first failing request, so every control is visited in the order the driver reports them.
Enumerated enumerateControls(const vistrel_v4l2_calls& calls, int fd) {
    Enumerated out;
    v4l2_queryctrl query{};
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (call(calls, fd, VIDIOC_QUERYCTRL, &query) == 0) {
        const char* name = reinterpret_cast<const char*>(query.name);
        // Class entries are headers, not settable controls. They are recorded by name and get no
        // control line.
        if (query.type == V4L2_CTRL_TYPE_CTRL_CLASS) {
            out.classes.push_back(name);
            query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
            continue;
        }
        // Every type other than menu and boolean is written as int.
        const char* type = query.type == V4L2_CTRL_TYPE_MENU      ? "menu"
                           : query.type == V4L2_CTRL_TYPE_BOOLEAN ? "bool"
                                                                  : "int";
        char line[256];
        // The result is compared byte for byte with the profile's lines, so field order and
        // spacing must match the profile's notation.
        std::snprintf(line, sizeof line, "control %s 0x%08x %s min=%d max=%d step=%d default=%d",
                      toolName(name).c_str(), query.id, type, query.minimum, query.maximum,
                      query.step, query.default_value);
        std::string text = line;
        std::vector<std::string> flags;
        // Flags are written inactive first, then slider, comma-joined after "flags=". They are
        // omitted when neither is set, so both together give " flags=inactive,slider".
        if (query.flags & V4L2_CTRL_FLAG_INACTIVE) {
            flags.push_back("inactive");
        }
        if (query.flags & V4L2_CTRL_FLAG_SLIDER) {
            flags.push_back("slider");
        }
        for (std::size_t i = 0; i < flags.size(); ++i) {
            text += (i == 0 ? " flags=" : ",") + flags[i];
        }
        out.controls.push_back(text);
        // For a menu control, each index from minimum to maximum is queried, and indices the
        // driver refuses are skipped. Only reported entries become "menu <name> <index>: <label>"
        // lines, right after their control line.
        for (int index = query.minimum; query.type == V4L2_CTRL_TYPE_MENU && index <= query.maximum;
             ++index) {
            v4l2_querymenu menu{};
            menu.id = query.id;
            menu.index = static_cast<std::uint32_t>(index);
            if (call(calls, fd, VIDIOC_QUERYMENU, &menu) == 0) {
                out.controls.push_back("menu " + toolName(name) + " " + std::to_string(index) +
                                       ": " + reinterpret_cast<const char*>(menu.name));
            }
        }
        // Without NEXT_CTRL the next query would ask for this exact id again and succeed forever.
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return out;
}

// Nests three enumerations: pixel formats, the frame sizes of each format, and the frame intervals
// of each size. Each loop stops at its first failing request, and every size produces one
// profile-style line.
std::vector<std::string> enumerateFormats(const vistrel_v4l2_calls& calls, int fd) {
    std::vector<std::string> lines;
    v4l2_fmtdesc format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (; call(calls, fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index) {
        v4l2_frmsizeenum size{};
        size.pixel_format = format.pixelformat;
        for (; call(calls, fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            // A profile line names a single WxH, so only discrete sizes can be written back.
            EXPECT_EQ(size.type, V4L2_FRMSIZE_TYPE_DISCRETE);
            std::string line = "format " + fourcc(format.pixelformat) + " " +
                               std::to_string(size.discrete.width) + "x" +
                               std::to_string(size.discrete.height) + " ";
            v4l2_frmivalenum interval{};
            interval.pixel_format = format.pixelformat;
            interval.width = size.discrete.width;
            interval.height = size.discrete.height;
            for (; call(calls, fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index) {
                // With numerator 1 the denominator is the rate in frames a second. Intervals of
                // 1/30 and 1/15 therefore give "format YUYV 640x480 30,15", in the reported order.
                EXPECT_EQ(interval.discrete.numerator, 1u);
                line += (interval.index == 0 ? "" : ",") +
                        std::to_string(interval.discrete.denominator);
            }
            lines.push_back(line);
        }
    }
    return lines;
}

using ShippedProfile = DoubleTest;

// For each profile, the control, menu and format lines the driver reports must equal that profile
// file's own lines in the same order, and the class names must match the case.
TEST_F(ShippedProfile, ControlsMenusAndFormatsAreReportedAsTheProfileListsThem) {
    struct Case {
        const char* profile;
        std::vector<std::string> classes;
    };
    const Case cases[] = {
        {"desktop-webcam", {"User Controls", "Camera Controls"}},
        {"integrated-notebook", {"User Controls", "Camera Controls"}},
        {"minimal-camera", {"User Controls"}},
        {"refuses-formats", {"User Controls"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        plug("video0", profile(c.profile));
        const int fd = open("video0");
        ASSERT_GE(fd, 0);
        const Enumerated controls = enumerateControls(calls(), fd);
        // The expectation is read from the same file that was plugged, so the test follows
        // whatever that profile lists.
        EXPECT_EQ(controls.controls, profileLines(profile(c.profile), {"control", "menu"}));
        EXPECT_EQ(controls.classes, c.classes);
        EXPECT_EQ(enumerateFormats(calls(), fd), profileLines(profile(c.profile), {"format"}));
        EXPECT_EQ(calls().close(fd), 0);
        unplug("video0");
    }
}

// Each text differs from a valid profile at the spot its message names, and the thrown message
// must contain that text.
TEST_F(ShippedProfile, DamagedProfilesAreRefusedNamingTheLineAtFault) {
    // A valid card line, reused so that only the line under test is at fault.
    const std::string card = "card: Cam    driver: uvcvideo    bus: usb-0000:00:14.0-1\n";
    const std::string format = "format YUYV 640x480 30\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {card + "format NV12 640x480 30\n", "line 2"},
        {card + "format YUYV 641x480 30\n", "line 2"},
        {card + "format YUYV 640x480\n", "line 2"},
        {card + format + "menu power_line_frequency 0: Off\n", "line 3"},
        {card + "control b 0x00980900 int min=0 max=10 step=1 default=11\n" + format, "line 2"},
        {card + "control b 0x00980900 int min=0 max=10 default=1\n" + format, "line 2"},
        {card + "control b 0x00980900 float min=0 max=1 step=1 default=0\n" + format, "line 2"},
        {card + "control b 0x00980900 int min=0 max=9 step=1 default=0 flags=loud\n" + format,
         "line 2"},
        {card + format + "value brightness 3\n", "line 3"},
        {card + format + "button KEY_VOLUMEUP\n", "line 3"},
        {"card: Cam bus: usb-1\n" + format, "line 1"},
        {card + format + "exposure: manual\n", "line 3"},
        {format, "no card line"},
        {card, "at least one format"},
        {card + "control m 0x00980918 menu min=0 max=2 step=1 default=2\nmenu m 1: One\n" + format,
         "does not list its default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // plugText is expected to throw; reaching the next line means the profile was
            // accepted.
            plugText("video0", c.text);
            ADD_FAILURE() << "the profile was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // A refused profile must leave no node file behind.
        EXPECT_FALSE(std::filesystem::exists(directory() / "dev/video0"));
    }
}

} // namespace
} // namespace v4l2double::testing
