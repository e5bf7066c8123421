// The camera's test interface: hardware events, faults, the register file, the request log.
// Every call acts on the camera driver that the device layer runs in this process, starting it
// if it is not running yet; the camera must be installed (glimmercam::install) on the platform
// root, else the calls throw std::runtime_error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "glimmercam/export.h"
#include "glimmercam/records.h"
#include "win/windef.h"

namespace glimmercam::test {

inline constexpr unsigned kAlways = ~0u;
inline constexpr std::uint32_t kDeviceFailure = ERROR_GEN_FAILURE;

// Hardware events.
GLIMMERCAM_API void pressShutter(std::uint32_t value);
// Turns the camera (no direction: the other way); answers where it faces now. Turning to
// where it already faces is no event.
GLIMMERCAM_API std::uint8_t turn(std::optional<std::uint8_t> direction = std::nullopt);
// Power cut or restored; restoring starts a busy spell.
GLIMMERCAM_API void setPower(bool on);
// Ends a busy spell now.
GLIMMERCAM_API void settle();
// Holds the scene in front of the camera still (its light steady, the frames still coming), or
// lets it move again.
GLIMMERCAM_API void holdScene(bool held);

// Faults.
// The next `reads` register and direction reads answer 255.
GLIMMERCAM_API void busyForReads(unsigned reads);
// Requests with this control code (or, for commands, this command byte) fail with `error`.
GLIMMERCAM_API void refuseCode(std::uint32_t code, unsigned times = kAlways,
                               std::uint32_t error = kDeviceFailure);
GLIMMERCAM_API void refuseCommand(std::uint8_t command, unsigned times = kAlways,
                                  std::uint32_t error = kDeviceFailure);
// The next `times` register writes answer `reply` and are not taken.
GLIMMERCAM_API void answerWrites(std::uint8_t reply, unsigned times);
GLIMMERCAM_API void clearFaults();

// The register file, as stored (without busy effects).
GLIMMERCAM_API std::uint8_t getRegister(std::uint8_t reg);
GLIMMERCAM_API void setRegister(std::uint8_t reg, std::uint8_t value);
GLIMMERCAM_API DeviceStatus status();
GLIMMERCAM_API std::size_t pendingNotifications(std::uint32_t window);

// Every request the driver got, refused ones included, oldest first.
GLIMMERCAM_API std::vector<RequestRecord> requests();
GLIMMERCAM_API void clearRequests();

// Writes the pending settings to the registry now.
GLIMMERCAM_API void flushSettings();
// Stops the driver (writing what is pending) so that the next use starts a new instance;
// false while a file of it is open.
GLIMMERCAM_API bool unload();
// One command of the control channel (camctl's), answered as the channel answers it.
GLIMMERCAM_API std::string controlCommand(const std::string& line);
// Looks at the plugged-in cameras now, as a hot-plug event makes the driver do.
GLIMMERCAM_API void rescanCameras();

// Where the running camera's control channel listens (empty when it could not).
GLIMMERCAM_API std::filesystem::path controlSocket();

} // namespace glimmercam::test
