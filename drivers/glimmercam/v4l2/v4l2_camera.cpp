/*
 * Puts a real V4L2 camera behind the driver's picture registers. open builds the device, reads the
 * control table, decides per register whether the camera or software covers it, and prepares a 320
 * x 240 frame stream. write and read translate registers through kPictureMappings, and the mode
 * register is split into white balance (bits 0-1) and exposure (bits 2-3), each applied through a
 * plan. Every public call except apply holds mutex_. gone_ latches once an error shows the device
 * is gone, after which writes and frames return at once.
 */
#include "v4l2/v4l2_camera.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "glimmercam/protocol.h"
#include "platform/debug.h"

namespace glimmercam::v4l2 {
namespace {

constexpr const char* kChannel = "v4l2";
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;

const char* coverageText(Coverage c) {
    switch (c) {
    case Coverage::Camera:
        return "camera";
    case Coverage::Software:
        return "software";
    case Coverage::LowerInSoftware:
        return "camera, below the factory value in software";
    case Coverage::UpperInSoftware:
    // Any other value reads as UpperInSoftware.
    default:
        return "camera, above the factory value in software";
    }
}

const char* registerName(std::uint8_t reg) {
    static constexpr const char* kNames[] = {"brightness", "contrast", "hue", "colour",
                                             "sharpness"};
    // Any register from 5 upwards is named "mode".
    return reg < 5 ? kNames[reg] : "mode";
}

// "White Balance Temperature" -> "white_balance_temperature", as v4l2-ctl lists controls.
std::string shortName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!out.empty() && out.back() != '_') {
            out += '_';
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    return out;
}

std::string fourcc(std::uint32_t f) {
    // The lowest byte is the first character.
    return {static_cast<char>(f & 0xFF), static_cast<char>((f >> 8) & 0xFF),
            static_cast<char>((f >> 16) & 0xFF), static_cast<char>((f >> 24) & 0xFF)};
}

} // namespace

std::unique_ptr<V4l2Camera> V4l2Camera::open(const std::string& path, int& error) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<V4l2Camera> camera(new V4l2Camera());
    error = camera->device_.open(path);
    if (error != 0) {
        VISTREL_DEBUG(kChannel, "%s: cannot open: %s", path.c_str(), std::strerror(error));
        return nullptr;
    }
    if (!camera->device_.isCamera()) {
        VISTREL_DEBUG(kChannel, "%s: not a video capture device", path.c_str());
        error = ENODEV;
        return nullptr;
    }
    error = camera->controls_.query(camera->device_);
    if (error != 0) {
        return nullptr;
    }
    // This needs the control table just queried, and the stream is made only for a device that
    // passed every check.
    camera->decideCoverage();
    camera->stream_ = std::make_unique<FrameStream>(camera->device_, kPictureWidth, kPictureHeight);
    return camera;
}

void V4l2Camera::decideCoverage() {
    for (std::size_t i = 0; i < kPictureMappings.size(); ++i) {
        coverage_[i] = coverageOf(controls_.find(kPictureMappings[i].control));
    }
    // Until the first applyMode, the software flags assume the factory mode is in force.
    const std::uint8_t factory = Camera::kFactoryPicture[kRegMode];
    whiteBalanceInSoftware_ = whiteBalancePlan(controls_, factory & 3).software;
    exposureInSoftware_ = exposurePlan(controls_, (factory >> 2) & 3).software;
}

Sensor::Write V4l2Camera::result(int error) {
    if (error == 0) {
        return Write::Taken;
    }
    // Only errors that isGone accepts latch gone_; the device is not asked again.
    if (isGone(error)) {
        gone_.store(true);
        return Write::Gone;
    }
    // Busy, not in force (EACCES for an inactive control) or refused now: try again.
    return Write::TryAgain;
}

int V4l2Camera::applyPlan(ModePlan& plan) {
    // The automatic switch goes first because it decides whether the manual control is active.
    if (int error = controls_.write(device_, plan.automatic); error != 0) {
        return error;
    }
    if (plan.manual.empty()) {
        return 0;
    }
    // The switch changed which manual control is in force: ask its flags again.
    controls_.refresh(device_, {plan.manual[0].id});
    return controls_.write(device_, plan.manual);
}

Sensor::Write V4l2Camera::applyMode(std::uint8_t value) {
    // For example, 0x06 gives white balance 2 and exposure 1.
    const std::uint8_t whiteBalance = value & 3;
    const std::uint8_t exposure = (value >> 2) & 3;
    const bool first = mode_ == 0xFF;
    // mode_ is 0xFF until a mode has been applied, so the first call applies both halves; after
    // that only a half that changed is sent.
    if (first || whiteBalance != (mode_ & 3)) {
        ModePlan plan = whiteBalancePlan(controls_, whiteBalance);
        if (int error = applyPlan(plan); error != 0) {
            // mode_ keeps its old value on failure, so the next write compares against it and
            // resends what did not land.
            return result(error);
        }
        whiteBalanceInSoftware_ = plan.software;
    }
    if (first || exposure != ((mode_ >> 2) & 3)) {
        ModePlan plan = exposurePlan(controls_, exposure);
        if (int error = applyPlan(plan); error != 0) {
            return result(error);
        }
        exposureInSoftware_ = plan.software;
    }
    mode_ = value;
    return Write::Taken;
}

Sensor::Write V4l2Camera::write(std::uint8_t reg, std::uint8_t value) {
    std::lock_guard lock(mutex_);
    if (gone_.load()) {
        return Write::Gone;
    }
    if (reg == kRegMode) {
        return applyMode(value);
    }
    // Registers with no mapping are accepted and do nothing.
    if (reg >= kPictureMappings.size()) {
        return Write::Taken;
    }
    const PictureMapping& m = kPictureMappings[reg];
    const Control* control = controls_.find(m.control);
    if (control == nullptr) {
        return Write::Taken; // the filter does it
    }
    // toControl scales the register against the mapping's factory value into the control's range.
    std::vector<ControlValue> batch{{m.control, toControl(*control, value, m.factory)}};
    return result(controls_.write(device_, batch));
}

std::optional<std::uint8_t> V4l2Camera::read(std::uint8_t reg, std::uint8_t stored) {
    std::lock_guard lock(mutex_);
    if (reg >= kPictureMappings.size()) {
        return std::nullopt;
    }
    const PictureMapping& m = kPictureMappings[reg];
    const Control* control = controls_.find(m.control);
    if (control == nullptr || coverage_[reg] == Coverage::Software) {
        return std::nullopt;
    }
    // The stored value stands while it is what the control holds (several registers can land
    // on one value of a coarse control); otherwise the register that lands on it.
    if (toControl(*control, stored, m.factory) == control->value) {
        // Answering nothing keeps the stored register.
        return std::nullopt;
    }
    return toRegister(*control, control->value, m.factory);
}

void V4l2Camera::restoreDefaults() {
    std::lock_guard lock(mutex_);
    std::vector<ControlValue> batch;
    for (const auto& m : kPictureMappings) {
        if (const Control* c = controls_.find(m.control)) {
            batch.push_back({c->id, c->defaultValue});
        }
    }
    // The result is dropped, but result still latches gone_.
    result(controls_.write(device_, batch));
    // The modes go back by the register's factory value, which the register file now holds.
    mode_ = 0xFF;
    applyMode(Camera::kFactoryPicture[kRegMode]);
}

bool V4l2Camera::usable() {
    std::lock_guard lock(mutex_);
    if (gone_.load()) {
        return false;
    }
    // Our own stream holds the queue, so the device is not asked.
    if (stream_->streaming()) {
        return true;
    }
    // Freeing no buffers is refused only while another program owns the camera's queue.
    v4l2_requestbuffers request{};
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    const int error = device_.ioctl(VIDIOC_REQBUFS, &request);
    if (isGone(error)) {
        gone_.store(true);
    }
    return error != EBUSY && !isGone(error);
}

bool V4l2Camera::answers() {
    std::lock_guard lock(mutex_);
    v4l2_capability caps{};
    // Only a gone error latches; any other answer leaves the state as it was.
    if (isGone(device_.ioctl(VIDIOC_QUERYCAP, &caps))) {
        gone_.store(true);
    }
    return !gone_.load();
}

void V4l2Camera::apply(const PictureSettings& settings) {
    // Each write takes the lock itself, and a gone camera ends the loop early.
    for (std::uint8_t reg = 0; reg <= kRegMode; ++reg) {
        if (write(reg, settings[reg]) == Write::Gone) {
            return;
        }
    }
}

PictureSettings V4l2Camera::softwarePicture(const PictureSettings& registers) const {
    std::lock_guard lock(mutex_);
    PictureSettings out = registers;
    for (std::size_t i = 0; i < kPictureMappings.size(); ++i) {
        // softwareValue gives the neutral value where the camera covers the register.
        out[i] = softwareValue(coverage_[i], registers[i], kPictureMappings[i].factory);
    }
    std::uint8_t mode = registers[kRegMode];
    if (!whiteBalanceInSoftware_) {
        // The camera does white balance itself, so the filter gets the neutral bits 0-1.
        mode = static_cast<std::uint8_t>((mode & ~0x03) | kNeutralWhiteBalance);
    }
    if (!exposureInSoftware_) {
        mode = static_cast<std::uint8_t>((mode & ~0x0C) | (kNeutralExposure << 2));
    }
    out[kRegMode] = mode;
    return out;
}

std::uint64_t V4l2Camera::frame(std::uint64_t after, std::uint32_t* out, std::uint64_t nowMs) {
    std::lock_guard lock(mutex_);
    if (gone_.load()) {
        return 0;
    }
    switch (stream_->pump(nowMs)) {
    case FrameStream::Pump::Failed:
        gone_.store(true);
        return 0;
    case FrameStream::Pump::NewFrame:
        ++sequence_;
        break;
    case FrameStream::Pump::NoFrame:
        break;
    }
    // sequence_ counts new frames since open, so 0 means none yet. A caller passing the number it
    // last got receives 0 until a newer frame arrives.
    if (sequence_ == 0 || sequence_ <= after) {
        return 0;
    }
    // 320 * 240 pixels of 4 bytes each, 307200 bytes.
    std::memcpy(out, stream_->picture(),
                static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4);
    return sequence_;
}

void V4l2Camera::stopStreaming() {
    std::lock_guard lock(mutex_);
    stream_->stop();
}

std::string V4l2Camera::describe() const {
    std::lock_guard lock(mutex_);
    std::string out;
    std::string formats;
    // The formats are enumerated afresh on each call.
    for (const auto& f : offeredFormats(device_)) {
        formats += " " + fourcc(f.pixelFormat) + " " + std::to_string(f.width) + "x" +
                   std::to_string(f.height);
    }
    out += "  formats:" + formats + "\n";
    if (stream_->streaming()) {
        const FrameFormat f = stream_->format();
        const auto c = stream_->counters();
        out += "  streaming: " + fourcc(f.pixelFormat) + " " + std::to_string(f.width) + "x" +
               std::to_string(f.height) + " at " + std::to_string(stream_->framesPerSecond()) +
               " fps, " + std::to_string(c.frames) + " frames, " + std::to_string(c.corrupt) +
               " dropped, " + std::to_string(c.restarts) + " restarts\n";
    }
    for (const Control& c : controls_.all()) {
        char id[16];
        // "0x" with eight hex digits and the terminator needs 11 bytes, within the 16.
        std::snprintf(id, sizeof id, "0x%08x", c.id);
        out += "  control " + shortName(c.name) + " " + id + " min=" + std::to_string(c.minimum) +
               " max=" + std::to_string(c.maximum) + " step=" + std::to_string(c.step) +
               " default=" + std::to_string(c.defaultValue) + " value=" + std::to_string(c.value) +
               (c.inactive() ? " inactive" : "") + "\n";
    }
    for (std::size_t i = 0; i < kPictureMappings.size(); ++i) {
        out += std::string("  ") + registerName(static_cast<std::uint8_t>(i)) + ": " +
               coverageText(coverage_[i]) + "\n";
    }
    out +=
        std::string("  white balance: ") + (whiteBalanceInSoftware_ ? "software" : "camera") + "\n";
    out += std::string("  exposure: ") + (exposureInSoftware_ ? "software" : "camera") + "\n";
    return out;
}

} // namespace glimmercam::v4l2
