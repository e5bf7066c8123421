// The camera itself: its register file, power, the swivel's position and the busy spells that
// follow power-up and a default request. Plain state with no lock and no platform calls: the
// caller passes the time (milliseconds of the platform's tick count) and serialises access.
#pragma once

#include <array>
#include <cstdint>

#include "sensor.h"

namespace glimmercam {

// Registers 0 to 5 (brightness, contrast, hue, colour, sharpness, mode): what the driver keeps
// in the registry so that settings kept in the camera survive a restart.
using PictureSettings = std::array<std::uint8_t, 6>;

class Camera {
  public:
    // Mid-range picture values; mode 0x20: auto white balance, auto exposure, frame mode.
    static constexpr PictureSettings kFactoryPicture = {32, 32, 32, 32, 24, 0x20};
    static constexpr std::uint8_t kFactoryAgcShutter = 0x20; // shutter auto, AGC 2
    static constexpr std::uint8_t kFactoryCameraControl = 0x00;
    static constexpr std::uint8_t kRevision = 0x21;
    static constexpr std::uint8_t kRomVersion = 0x13;
    // How long the camera cannot answer register reads after power-up: about what an
    // integrated USB camera takes from power to its first frame (a quarter of a second).
    static constexpr std::uint32_t kPowerUpMs = 250;
    static constexpr std::uint32_t kDefaultRequestMs = 300;

    // Powers up at `now` with the stored picture values; the other registers start at their
    // factory values. The swivel faces the user (direction 0) until turned.
    Camera(const PictureSettings& stored, std::uint32_t now);

    static bool isRegister(std::uint8_t reg);

    // A register read as the host sees it: 255 while busy or switched off.
    std::uint8_t readRegister(std::uint8_t reg, std::uint32_t now);
    // A register write; answers the reply byte (0 taken, 1 not ready, 2 refused).
    std::uint8_t writeRegister(std::uint8_t reg, std::uint8_t value, std::uint32_t now);

    // The device's control byte, kept by the bridge chip: readable even while the sensor is
    // busy or off. Bit 5 is set by the host driver while it is attached and lights the LED.
    std::uint8_t controlByte() const { return control_; }
    void setControlByte(std::uint8_t value) { control_ = value; }

    // Command 0x91: 0 powers up, 1 switches off; other values are refused (reply 2).
    std::uint8_t setPower(std::uint8_t value, std::uint32_t now);
    // Command 0x92: 0 powered and usable, 1 off, 2 sensor shut down on request.
    std::uint8_t powerStatus() const;
    // Command 0x93: the swivel's direction, 255 until the camera has reported it once
    // (at the end of its first power-up).
    std::uint8_t direction(std::uint32_t now);

    // The swivel was turned; false when it already faced that way.
    bool turn(std::uint8_t direction);
    std::uint8_t position() const { return position_; }

    bool busy(std::uint32_t now);
    // What is left of the busy spell (0 when there is none).
    std::uint32_t busyForMs(std::uint32_t now);
    // The controls behind the picture registers; null for the simulated sensor. Not owned.
    void setSensor(Sensor* sensor) { sensor_ = sensor; }
    // Ends a busy spell at once, as if its time had passed.
    void settle();

    PictureSettings picture() const;

    // The register file as stored, without busy or power effects (register 7 as it reads
    // while the camera is powered and settled).
    std::uint8_t peek(std::uint8_t reg) const;
    // Sets a register directly, read-only ones included. Register 7 takes its shutdown bit and
    // its position switch (the swivel moves, unannounced); the ready bit is never stored.
    void poke(std::uint8_t reg, std::uint8_t value);

  private:
    void update(std::uint32_t now);
    void startSpell(std::uint32_t now, std::uint32_t ms);
    void restoreFactory();
    std::uint8_t statusRegister() const;

    Sensor* sensor_ = nullptr;
    std::array<std::uint8_t, 7> regs_{}; // registers 0 to 6
    std::uint8_t cameraControl_ = kFactoryCameraControl;
    std::uint8_t control_ = 0;
    bool powered_ = true;
    bool shutdown_ = false;
    std::uint8_t position_ = 0;
    bool directionKnown_ = false;
    bool spellActive_ = false;
    std::uint32_t spellStart_ = 0;
    std::uint32_t spellLength_ = 0;
};

} // namespace glimmercam
