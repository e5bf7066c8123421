#include "camera_registers.h"

#include "glimmercam/protocol.h"

namespace glimmercam {

Camera::Camera(const PictureSettings& stored, std::uint32_t now) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
        regs_[i] = stored[i];
    }
    regs_[kRegAgcShutter] = kFactoryAgcShutter;
    startSpell(now, kPowerUpMs);
}

bool Camera::isRegister(std::uint8_t reg) {
    return reg <= kRegRomVersion || reg == kRegCameraControl;
}

void Camera::startSpell(std::uint32_t now, std::uint32_t ms) {
    spellActive_ = true;
    spellStart_ = now;
    spellLength_ = ms;
}

void Camera::update(std::uint32_t now) {
    // Unsigned difference: correct across the tick count's wrap, and a clock that was replaced
    // meanwhile ends the spell rather than prolonging it.
    if (spellActive_ && now - spellStart_ >= spellLength_) {
        settle();
    }
}

void Camera::settle() {
    spellActive_ = false;
    if (powered_) {
        directionKnown_ = true;
    }
}

bool Camera::busy(std::uint32_t now) {
    update(now);
    return spellActive_;
}

std::uint32_t Camera::busyForMs(std::uint32_t now) {
    update(now);
    return spellActive_ ? spellLength_ - (now - spellStart_) : 0;
}

void Camera::restoreFactory() {
    for (std::size_t i = 0; i < kFactoryPicture.size(); ++i) {
        regs_[i] = kFactoryPicture[i];
    }
    regs_[kRegAgcShutter] = kFactoryAgcShutter;
    cameraControl_ = kFactoryCameraControl;
    shutdown_ = false;
    if (sensor_ != nullptr) {
        sensor_->restoreDefaults();
    }
}

std::uint8_t Camera::statusRegister() const {
    std::uint8_t value = 0;
    if (shutdown_) {
        value |= kStatusShutdown;
    } else {
        value |= kStatusReady;
    }
    if (position_ != 0) {
        value |= kStatusPosition;
    }
    return value;
}

std::uint8_t Camera::peek(std::uint8_t reg) const {
    if (reg < regs_.size()) {
        return regs_[reg];
    }
    switch (reg) {
    case kRegStatus:
        return statusRegister();
    case kRegRevision:
        return kRevision;
    case kRegRomVersion:
        return kRomVersion;
    case kRegCameraControl:
        return cameraControl_;
    default:
        return 0;
    }
}

void Camera::poke(std::uint8_t reg, std::uint8_t value) {
    if (reg < regs_.size()) {
        regs_[reg] = value;
    } else if (reg == kRegStatus) {
        shutdown_ = (value & kStatusShutdown) != 0;
        position_ = (value & kStatusPosition) != 0 ? 1 : 0;
    } else if (reg == kRegCameraControl) {
        cameraControl_ = value;
    }
}

std::uint8_t Camera::readRegister(std::uint8_t reg, std::uint32_t now) {
    update(now);
    if (!powered_ || spellActive_) {
        return kBusy;
    }
    if (sensor_ != nullptr && reg < kRegMode) {
        if (auto held = sensor_->read(reg, regs_[reg])) {
            return *held;
        }
    }
    return peek(reg);
}

std::uint8_t Camera::writeRegister(std::uint8_t reg, std::uint8_t value, std::uint32_t now) {
    update(now);
    if (!powered_ || spellActive_) {
        return kReplyNotReady;
    }
    if (reg < regs_.size()) {
        if (sensor_ != nullptr && reg <= kRegMode &&
            sensor_->write(reg, value) != Sensor::Write::Taken) {
            return kReplyNotReady;
        }
        regs_[reg] = value;
        return kReplyDone;
    }
    switch (reg) {
    case kRegStatus: {
        // Bit 1 written is the default request: factory values, then a busy spell while the
        // camera reloads them. Bit 2 is the position switch and cannot be written.
        const bool wasShutdown = shutdown_;
        if ((value & kStatusDefault) != 0) {
            restoreFactory();
            startSpell(now, kDefaultRequestMs);
        }
        shutdown_ = (value & kStatusShutdown) != 0;
        if (wasShutdown && !shutdown_ && (value & kStatusDefault) == 0) {
            // The sensor wakes from its shut-down state as from a power-up.
            startSpell(now, kPowerUpMs);
        }
        return kReplyDone;
    }
    case kRegCameraControl:
        cameraControl_ = value;
        return kReplyDone;
    default: // revision and ROM version are read-only
        return kReplyRefused;
    }
}

std::uint8_t Camera::setPower(std::uint8_t value, std::uint32_t now) {
    update(now);
    switch (value) {
    case kPowerOn:
        if (!powered_) {
            powered_ = true;
            shutdown_ = false;
            startSpell(now, kPowerUpMs);
        }
        return kReplyDone;
    case kPowerOff:
        powered_ = false;
        spellActive_ = false;
        return kReplyDone;
    default:
        return kReplyRefused;
    }
}

std::uint8_t Camera::powerStatus() const {
    if (!powered_ || (sensor_ != nullptr && !sensor_->usable())) {
        return kPowerOff;
    }
    return shutdown_ ? kPowerStandby : kPowerOn;
}

std::uint8_t Camera::direction(std::uint32_t now) {
    update(now);
    return directionKnown_ ? position_ : kBusy;
}

bool Camera::turn(std::uint8_t direction) {
    const std::uint8_t d = direction != 0 ? 1 : 0;
    if (d == position_) {
        return false;
    }
    position_ = d;
    return true;
}

PictureSettings Camera::picture() const {
    PictureSettings p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i] = regs_[i];
    }
    return p;
}

} // namespace glimmercam
