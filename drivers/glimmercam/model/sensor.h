// What stands behind the picture registers (0 to 5): nothing more for the simulated camera,
// whose filter applies every register itself; the controls of a real camera otherwise. The
// camera's register file consults it under its owner's lock, so every call must be quick.
#pragma once

#include <cstdint>
#include <optional>

namespace glimmercam {

class Sensor {
  public:
    enum class Write {
        Taken,
        TryAgain, // busy or not in force now: the caller's retry rule takes over
        Gone,     // the camera was unplugged
    };

    virtual ~Sensor() = default;
    // A picture register was written with `value` (register 5 as a whole byte).
    virtual Write write(std::uint8_t reg, std::uint8_t value) = 0;
    // The register as the camera holds it now, given what the register file stores; nothing
    // when the stored value stands.
    virtual std::optional<std::uint8_t> read(std::uint8_t reg, std::uint8_t stored) = 0;
    // The default request: every control back to its default.
    virtual void restoreDefaults() = 0;
    // False while the camera cannot be used: held by another program, or unplugged.
    virtual bool usable() = 0;
};

} // namespace glimmercam
