/*
 * Builds, under a test directory, the sysfs and dev entries that the kernel and udev would make
 * for one plugged video node, and removes them in the destructor. The constructor works out the
 * device and interface directories from the profile's bus string. It then makes the node's
 * video4linux directory with its device link, name and index files, links it from
 * sys/class/video4linux, and adds a by-id link for a USB bus. For a video capture profile with a
 * button, it also adds an input device, its class link and a regular file as its event node. Each
 * top-level path it makes is pushed onto made_ so the destructor can delete them newest first, and
 * a filesystem error stops the layout where it stands.
 */
#include "node_layout.h"

#include <cstdio>
#include <fstream>

namespace v4l2double {

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, and a failed write
    // is not checked.
    std::ofstream(path) << text << '\n';
}

void link(const fs::path& target, const fs::path& at) {
    std::error_code ignored;
    // Removing any existing entry first lets a node be laid out again over a leftover link, since
    // create_symlink fails when the path exists; a missing path is not an error here.
    fs::remove(at, ignored);
    fs::create_symlink(target, at);
}

// Returns the lowest K for which neither dev/input/eventK nor sys/class/input/eventK exists, so
// cameras with buttons in one directory get distinct numbers; with event0 and event1 taken it
// returns 2.
unsigned freeEventNumber(const fs::path& directory) {
    for (unsigned number = 0;; ++number) {
        const std::string name = "event" + std::to_string(number);
        if (!fs::exists(directory / "dev/input" / name) &&
            !fs::exists(directory / "sys/class/input" / name)) {
            return number;
        }
    }
}

// Spaces in the card become underscores, and the index is 1 for a metadata node and 0 otherwise:
// card "USB Webcam HD" on a video node gives "usb-USB_Webcam_HD-video-index0".
std::string byIdName(const Profile& profile) {
    std::string card = profile.card;
    for (char& c : card) {
        if (c == ' ') {
            c = '_';
        }
    }
    const int index = profile.kind == NodeKind::Metadata ? 1 : 0;
    return "usb-" + card + "-video-index" + std::to_string(index);
}

} // namespace

NodeLayout::NodeLayout(const fs::path& directory, const std::string& node, const Profile& profile) {
    try {
        // usb-0000:00:14.0-6 is port 6 of the first USB bus: devices/usb1/1-6/1-6:1.0.
        const bool usb = profile.bus.starts_with("usb-");
        fs::path device;
        fs::path interface;
        fs::path fromClass; // the interface seen from sys/class/<class>/
        if (usb) {
            const std::string port = "1-" + profile.bus.substr(profile.bus.rfind('-') + 1);
            // Only bus usb1 is modelled, so two profiles that name the same port share one device
            // and interface directory.
            device = directory / "sys/devices/usb1" / port;
            interface = device / (port + ":1.0");
            fromClass = fs::path("../../devices/usb1") / port / (port + ":1.0");
        } else {
            // For a bus such as "platform:name", the text after the first ':' becomes a platform
            // device, and the node sits directly under it with no separate interface.
            std::string name = profile.bus.substr(profile.bus.find(':') + 1);
            device = directory / "sys/devices/platform" / name;
            interface = device;
            fromClass = fs::path("../../devices/platform") / name;
        }
        const fs::path video = interface / "video4linux" / node;
        fs::create_directories(video);
        made_.push_back(video);
        // From <interface>/video4linux/videoN, three levels up is the interface's parent, so this
        // link resolves back to the interface directory itself.
        link(fs::path("../../..") / interface.filename(), video / "device");
        writeFile(video / "name", profile.card);
        writeFile(video / "index", profile.kind == NodeKind::Metadata ? "1" : "0");

        fs::create_directories(directory / "sys/class/video4linux");
        // fromClass is relative to sys/class/video4linux, so the class entry resolves to the
        // node's directory inside the device tree.
        link(fromClass / "video4linux" / node, directory / "sys/class/video4linux" / node);
        made_.push_back(directory / "sys/class/video4linux" / node);

        if (usb) {
            const fs::path byId = directory / "dev/v4l/by-id" / byIdName(profile);
            fs::create_directories(byId.parent_path());
            // The link lives in dev/v4l/by-id, so ../.. reaches dev and the link resolves to
            // dev/videoN.
            link(fs::path("../..") / node, byId);
            made_.push_back(byId);
        }

        if (profile.button && profile.kind == NodeKind::VideoCapture) {
            // The number is found by scanning the shared directory rather than by a counter, so it
            // stays free among all layouts alive in that directory.
            const unsigned number = freeEventNumber(directory);
            const std::string input = "input" + std::to_string(number);
            const std::string event = "event" + std::to_string(number);
            const fs::path inputDir = interface / "input" / input;
            fs::create_directories(inputDir / event);
            made_.push_back(inputDir);
            writeFile(inputDir / "name", profile.card);
            // From inputK/eventK, ../.. is the interface's input directory, so the event's device
            // link resolves to inputK under the camera's interface; a button is matched to its
            // camera by this prefix.
            link(fs::path("../..") / input, inputDir / event / "device");

            fs::create_directories(directory / "sys/class/input");
            link(fromClass / "input" / input / event, directory / "sys/class/input" / event);
            made_.push_back(directory / "sys/class/input" / event);

            fs::create_directories(directory / "dev/input");
            writeFile(directory / "dev/input" / event, profile.card);
            made_.push_back(directory / "dev/input" / event);
            eventNode_ = directory / "dev/input" / event;
        }
    } catch (const fs::filesystem_error& error) {
        // Construction does not throw: eventNode_ stays empty unless the button part finished, and
        // whatever was recorded in made_ is still removed by the destructor.
        std::fprintf(stderr, "v4l2double: cannot lay out %s: %s\n", node.c_str(), error.what());
    }
}

NodeLayout::~NodeLayout() {
    // Entries go newest first; remove_all on a symlink deletes the link, not its target, and
    // errors are ignored so an entry already gone does not stop the rest.
    for (auto path = made_.rbegin(); path != made_.rend(); ++path) {
        std::error_code ignored;
        fs::remove_all(*path, ignored);
    }
}

} // namespace v4l2double
