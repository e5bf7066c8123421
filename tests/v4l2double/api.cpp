// The functions a test in the same process steers the double with.
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "input_node.h"
#include "registry.h"
#include "v4l2_double.h"

namespace v4l2double {

namespace fs = std::filesystem;

namespace {

// Runs `body` with the plugged camera at `node`, under the lock.
template <typename Body> auto withCamera(std::string_view node, Body body) {
    Registry& registry = Registry::instance();
    // The registry lock is held for the whole body, so the camera cannot be unplugged while the
    // body runs.
    std::lock_guard lock(registry.mutex);
    const auto camera = registry.camera(node);
    // A node with no camera throws instead of calling the body.
    if (!camera) {
        throw std::runtime_error("v4l2double: no camera plugged at " + std::string(node));
    }
    return body(registry, *camera);
}

} // namespace

fs::path profile(std::string_view name) {
    fs::path path = fs::path(V4L2DOUBLE_PROFILES) / name;
    if (path.extension() != ".txt") {
        // ".txt" is added only when missing: "integrated-notebook" becomes
        // "integrated-notebook.txt" under the V4L2DOUBLE_PROFILES directory.
        path += ".txt";
    }
    return path;
}

void plug(std::string_view node, const fs::path& profile) {
    std::ifstream in(profile);
    if (!in) {
        throw std::runtime_error("v4l2double: cannot read " + profile.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The whole file is read into memory and handed to plugText.
    plugText(node, text.str());
}

void plugText(std::string_view node, std::string_view text) {
    // Parsing comes before any file is touched, so a damaged profile leaves the plugged cameras as
    // they were.
    parseProfile(text); // a damaged profile fails here, with its line
    Registry& registry = Registry::instance();
    std::lock_guard lock(registry.mutex);
    const fs::path dev = registry.directory() / "dev";
    // The text is written under a hidden name and then renamed into place, so the node file
    // appears with its full contents in one step.
    const fs::path aside = dev / ("." + std::string(node) + ".new");
    {
        std::ofstream out(aside, std::ios::binary);
        out << text;
        if (!out.flush()) {
            throw std::runtime_error("v4l2double: cannot write " + aside.string());
        }
    }
    // Renaming over an existing node replaces its profile.
    fs::rename(aside, dev / node);
    registry.reconcile();
}

void unplug(std::string_view node) {
    Registry& registry = Registry::instance();
    std::lock_guard lock(registry.mutex);
    // Removing a node that is not there makes fs::remove answer false without throwing, so
    // unplugging twice is harmless.
    fs::remove(registry.directory() / "dev" / node);
    registry.reconcile();
}

std::optional<std::int64_t> control(std::string_view node, std::uint32_t id) {
    return withCamera(node, [&](Registry&, Camera& camera) { return camera.controls.value(id); });
}

bool controlInactive(std::string_view node, std::uint32_t id) {
    return withCamera(node,
                      [&](Registry&, Camera& camera) { return camera.controls.inactive(id); });
}

void setControl(std::string_view node, std::uint32_t id, std::int64_t value) {
    withCamera(node, [&](Registry&, Camera& camera) {
        // The write has to pass writable, given an empty second argument, and then adjust. Only a
        // value both accept is stored; any nonzero errno is thrown.
        int refused = camera.controls.writable(id, {});
        if (refused == 0) {
            refused = camera.controls.adjust(id, value);
        }
        if (refused != 0) {
            throw std::runtime_error("v4l2double: the camera refuses the write, errno " +
                                     std::to_string(refused));
        }
        camera.controls.store(id, value);
    });
}

std::vector<ControlWrite> writes(std::string_view node) {
    return withCamera(node, [&](Registry&, Camera& camera) {
        std::vector<ControlWrite> log;
        for (const auto& [id, value] : camera.writes) {
            // Each recorded id and value pair is copied into a ControlWrite.
            log.push_back({id, value});
        }
        return log;
    });
}

void clearWrites(std::string_view node) {
    withCamera(node, [&](Registry&, Camera& camera) { camera.writes.clear(); });
}

void failIoctl(std::string_view node, unsigned long request, int error, unsigned times) {
    withCamera(node, [&](Registry&, Camera& camera) { camera.failNext(request, error, times); });
}

void corruptFrames(std::string_view node, unsigned frames) {
    withCamera(node, [&](Registry&, Camera& camera) { camera.corruptFrames = frames; });
}

void stall(std::string_view node, bool stalled) {
    withCamera(node, [&](Registry& registry, Camera& camera) {
        camera.stalled = stalled;
        // stall, setManualPacing and advance call registry.notify() after their change; the other
        // setters here do not.
        registry.notify();
    });
}

void holdByOtherProgram(std::string_view node, bool held) {
    withCamera(node, [&](Registry&, Camera& camera) { camera.heldByOtherProgram = held; });
}

void setManualPacing(bool manual) {
    Registry& registry = Registry::instance();
    std::lock_guard lock(registry.mutex);
    // Manual pacing replaces real time; the mode is shared by every camera in the registry.
    registry.pacing = manual ? PacingMode::Manual : PacingMode::RealTime;
    registry.notify();
}

void advance(std::string_view node, unsigned periods) {
    withCamera(node, [&](Registry& registry, Camera& camera) {
        camera.advance(periods);
        registry.notify();
    });
}

StreamInfo stream(std::string_view node) {
    return withCamera(node, [&](Registry&, Camera& camera) {
        const PixelFormat format = camera.formats.current();
        return StreamInfo{camera.streaming, format.fourcc,         format.width,
                          format.height,    camera.formats.rate(), camera.buffers.count(),
                          camera.delivered};
    });
}

void pressButton(std::string_view node, bool down) {
    withCamera(node, [&](Registry& registry, Camera& camera) {
        // The call throws when the camera's profile has no button.
        if (!camera.profile().button) {
            throw std::runtime_error("v4l2double: the camera at " + std::string(node) +
                                     " has no button");
        }
        reportButton(registry, camera, down);
    });
}

void reset() {
    Registry& registry = Registry::instance();
    std::lock_guard lock(registry.mutex);
    // forget runs under the registry lock.
    registry.forget();
}

} // namespace v4l2double
