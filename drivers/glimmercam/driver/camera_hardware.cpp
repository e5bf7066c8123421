#include "driver/camera_hardware.h"

#include <filesystem>

#include "platform/debug.h"
#include "v4l2/discovery.h"

namespace glimmercam {
namespace {

constexpr const char* kChannel = "driver";

bool sameNode(const std::string& a, const std::string& b) {
    std::error_code error;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

CameraHardware::CameraHardware(DeviceModel& model, const SettingsStore& store)
    : model_(model), store_(store), choice_(store.cameraChoice()) {
    rescan();
    if (choice_ != SettingsStore::kCameraSimulated) {
        hotplug_ = std::make_unique<v4l2::Hotplug>([this] { rescan(); });
    }
}

CameraHardware::~CameraHardware() {
    hotplug_.reset();
    std::lock_guard lock(mutex_);
    button_.reset();
    model_.setSensor(nullptr);
    live_.reset();
}

std::shared_ptr<v4l2::V4l2Camera> CameraHardware::live() const {
    std::lock_guard lock(mutex_);
    return live_;
}

bool CameraHardware::simulated() const {
    std::lock_guard lock(mutex_);
    return !live_ && !switchedOff_;
}

bool CameraHardware::present(v4l2::V4l2Camera& camera) {
    std::error_code error;
    return !camera.gone() && std::filesystem::exists(camera.path(), error) && camera.answers();
}

void CameraHardware::attach(std::shared_ptr<v4l2::V4l2Camera> camera) {
    VISTREL_DEBUG(kChannel, "camera %s (%s) in use", camera->path().c_str(),
                  camera->card().c_str());
    identity_ = camera->bus() + "|" + camera->card();
    // The camera gets the settings the driver keeps before anyone sees it.
    camera->apply(model_.picture());
    model_.setSensor(camera.get());
    live_ = std::move(camera);
    button_ = std::make_unique<v4l2::StillButton>(
        v4l2::StillButton::inputNodesOf(live_->path()),
        [this](std::uint32_t value) { model_.pressShutter(value); });
    if (switchedOff_) {
        switchedOff_ = false;
        model_.setPower(true);
    }
}

void CameraHardware::detach() {
    if (live_) {
        VISTREL_DEBUG(kChannel, "camera %s gone", live_->path().c_str());
    }
    button_.reset();
    model_.setSensor(nullptr);
    live_.reset();
    if (!switchedOff_) {
        switchedOff_ = true;
        model_.setPower(false);
    }
}

void CameraHardware::rescan() {
    std::lock_guard lock(mutex_);
    if (live_ && present(*live_)) {
        return;
    }
    if (live_) {
        detach();
    }
    if (choice_ == SettingsStore::kCameraSimulated) {
        return;
    }
    const auto cameras = v4l2::listCameras();
    const v4l2::CameraNode* pick = nullptr;
    const bool automatic = choice_ == SettingsStore::kCameraAuto;
    const std::string wanted = automatic ? std::string() : v4l2::resolveChoice(choice_);
    for (const auto& c : cameras) {
        // The camera used before, wherever it was renumbered to, comes first.
        if (!identity_.empty() && c.identity() == identity_) {
            pick = &c;
            break;
        }
        if (pick == nullptr && (automatic || sameNode(c.path, wanted))) {
            pick = &c;
        }
    }
    if (pick != nullptr) {
        int error = 0;
        if (auto camera = v4l2::V4l2Camera::open(pick->path, error)) {
            attach(std::move(camera));
            return;
        }
    }
    // Nothing usable: the simulated camera stands in only for "auto" on a machine that has
    // shown no real camera yet; otherwise the camera is unavailable until one comes.
    if (!(automatic && identity_.empty())) {
        detach();
    }
}

std::string CameraHardware::use(const std::string& choice) {
    if (choice.empty() || choice.find_first_of("\r\n") != std::string::npos) {
        return "a camera is auto, simulated, or a device path";
    }
    if (!store_.setCameraChoice(choice)) {
        return "the driver's parameters key cannot be written";
    }
    {
        std::lock_guard lock(mutex_);
        choice_ = choice;
        identity_.clear();
        button_.reset();
        model_.setSensor(nullptr);
        live_.reset();
        if (choice == SettingsStore::kCameraSimulated && switchedOff_) {
            switchedOff_ = false;
            model_.setPower(true);
        }
    }
    rescan();
    if (!hotplug_ && choice != SettingsStore::kCameraSimulated) {
        hotplug_ = std::make_unique<v4l2::Hotplug>([this] { rescan(); });
    }
    return {};
}

std::string CameraHardware::describe() {
    const auto cameras = v4l2::listCameras();
    std::lock_guard lock(mutex_);
    std::string out = "choice " + choice_ + "\n";
    out += std::string(!live_ && !switchedOff_ ? "* " : "  ") +
           "simulated: the test scene; every setting in software\n";
    for (const auto& c : cameras) {
        const bool inUse = live_ && sameNode(live_->path(), c.path);
        out += std::string(inUse ? "* " : "  ") + c.path + ": " + c.card + " (" + c.driver + ", " +
               c.bus + ")" + (c.byId.empty() ? "" : " by-id " + c.byId) + "\n";
        if (inUse) {
            out += live_->describe();
        } else {
            int error = 0;
            if (auto other = v4l2::V4l2Camera::open(c.path, error)) {
                out += other->describe();
            }
        }
    }
    if (switchedOff_) {
        out += "no camera in use: the chosen camera is not plugged in\n";
    }
    return out;
}

} // namespace glimmercam
