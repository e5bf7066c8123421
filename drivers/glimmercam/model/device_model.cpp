#include "device_model.h"

#include "glimmercam/protocol.h"

namespace glimmercam {
namespace {

bool consume(unsigned& times) {
    if (times == 0) {
        return false;
    }
    if (times != DeviceModel::kAlways) {
        --times;
    }
    return true;
}

bool isCommandCode(std::uint32_t code) {
    return code == kIoctlCommand1 || code == kIoctlCommand2 || code == kIoctlCommand3;
}

} // namespace

DeviceModel::DeviceModel(const PictureSettings& stored, Hooks hooks)
    : hooks_(std::move(hooks)), camera_(stored, hooks_.ticks ? hooks_.ticks() : 0) {}

std::optional<std::uint32_t> DeviceModel::injectedRefusal(std::uint32_t code,
                                                          std::span<const std::uint8_t> input) {
    if (auto it = refusedCodes_.find(code);
        it != refusedCodes_.end() && consume(it->second.times)) {
        return it->second.error;
    }
    if (isCommandCode(code) && !input.empty()) {
        if (auto it = refusedCommands_.find(input[0]);
            it != refusedCommands_.end() && consume(it->second.times)) {
            return it->second.error;
        }
    }
    return std::nullopt;
}

void DeviceModel::record(RequestRecord entry) {
    if (log_.size() >= kLogLimit) {
        log_.pop_front();
    }
    log_.push_back(std::move(entry));
}

void DeviceModel::reportPictureChange(const PictureSettings& before) {
    const PictureSettings after = camera_.picture();
    if (after != before && hooks_.pictureChanged) {
        hooks_.pictureChanged(after);
    }
}

Reply DeviceModel::request(std::uint64_t owner, std::uint32_t code,
                           std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        RequestRecord entry{code, {input.begin(), input.end()}, 0, {}};
        if (auto error = injectedRefusal(code, input)) {
            reply.error = *error;
        } else {
            const PictureSettings before = camera_.picture();
            RequestContext context;
            context.now = hooks_.ticks ? hooks_.ticks() : 0;
            context.owner = owner;
            context.referenceEvent = hooks_.referenceEvent;
            Outcome outcome =
                handleRequest(camera_, notifications_, faults_, context, code, input, output);
            reply.error = outcome.error;
            reply.returned = outcome.returned;
            if (outcome.error == 0) {
                entry.output.assign(output.begin(), output.begin() + outcome.returned);
                reportPictureChange(before);
            }
        }
        entry.error = reply.error;
        record(std::move(entry));
    }
    return reply;
}

void DeviceModel::closeOwner(std::uint64_t owner) {
    std::lock_guard lock(mutex_);
    notifications_.removeOwner(owner);
}

void DeviceModel::pressShutter(std::uint32_t value) {
    std::lock_guard lock(mutex_);
    notifications_.post({kNotifyShutter, value});
}

DeviceModel::Turned DeviceModel::turn(std::optional<std::uint8_t> direction) {
    std::lock_guard lock(mutex_);
    const std::uint8_t target = direction ? (*direction != 0 ? 1 : 0) : 1 - camera_.position();
    // The switch reports edges: turning to where the camera already faces is no event.
    Turned turned{};
    turned.moved = camera_.turn(target);
    if (turned.moved) {
        notifications_.post({kNotifyDirection, target});
    }
    turned.facing = camera_.position();
    return turned;
}

void DeviceModel::setPower(bool on) {
    std::lock_guard lock(mutex_);
    camera_.setPower(on ? kPowerOn : kPowerOff, hooks_.ticks ? hooks_.ticks() : 0);
}

void DeviceModel::setSensor(Sensor* sensor) {
    std::lock_guard lock(mutex_);
    camera_.setSensor(sensor);
}

void DeviceModel::holdScene(bool held) {
    std::lock_guard lock(mutex_);
    sceneHeld_ = held;
}

void DeviceModel::busyForReads(unsigned reads) {
    std::lock_guard lock(mutex_);
    faults_.busyReads = reads;
}

void DeviceModel::refuseCode(std::uint32_t code, unsigned times, std::uint32_t error) {
    std::lock_guard lock(mutex_);
    refusedCodes_[code] = {times, error};
}

void DeviceModel::refuseCommand(std::uint8_t command, unsigned times, std::uint32_t error) {
    std::lock_guard lock(mutex_);
    refusedCommands_[command] = {times, error};
}

void DeviceModel::answerWrites(std::uint8_t reply, unsigned times) {
    std::lock_guard lock(mutex_);
    faults_.writeReply = reply;
    faults_.writeReplies = times;
}

void DeviceModel::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_ = {};
    refusedCodes_.clear();
    refusedCommands_.clear();
}

void DeviceModel::settle() {
    std::lock_guard lock(mutex_);
    camera_.settle();
}

std::uint8_t DeviceModel::registerValue(std::uint8_t reg) const {
    std::lock_guard lock(mutex_);
    return camera_.peek(reg);
}

void DeviceModel::setRegister(std::uint8_t reg, std::uint8_t value) {
    std::lock_guard lock(mutex_);
    const PictureSettings before = camera_.picture();
    camera_.poke(reg, value);
    reportPictureChange(before);
}

PictureSettings DeviceModel::picture() const {
    std::lock_guard lock(mutex_);
    return camera_.picture();
}

DeviceStatus DeviceModel::status() const {
    std::lock_guard lock(mutex_);
    // Reading the status must not disturb the model, but the busy spell and the direction
    // depend on the time: ask a copy.
    Camera probe = camera_;
    const std::uint32_t now = hooks_.ticks ? hooks_.ticks() : 0;
    DeviceStatus s;
    s.power = probe.powerStatus();
    s.direction = probe.direction(now);
    s.position = probe.position();
    s.control = probe.controlByte();
    s.busy = probe.busy(now);
    s.sceneHeld = sceneHeld_;
    s.droppedNotices = notifications_.dropped();
    for (std::uint8_t reg = 0; reg <= kRegCameraControl; ++reg) {
        if (Camera::isRegister(reg)) {
            s.registers[reg] = probe.peek(reg);
        }
    }
    return s;
}

std::optional<std::size_t> DeviceModel::pendingUnlessLocked(std::uint32_t window) const {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        return std::nullopt;
    }
    return notifications_.pending(window);
}

std::uint32_t DeviceModel::busyForMs() {
    std::lock_guard lock(mutex_);
    return camera_.busyForMs(hooks_.ticks ? hooks_.ticks() : 0);
}

std::size_t DeviceModel::pendingNotifications(std::uint32_t window) const {
    std::lock_guard lock(mutex_);
    return notifications_.pending(window);
}

std::vector<RequestRecord> DeviceModel::log() const {
    std::lock_guard lock(mutex_);
    return {log_.begin(), log_.end()};
}

void DeviceModel::clearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

} // namespace glimmercam
