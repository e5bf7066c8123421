// The control channel's commands about which camera the driver drives:
//   cameras      what the driver sees: the simulated camera and each real one (path, card,
//                bus, formats, controls with ranges, what is done in software), the one in
//                use marked with "*"
//   use CHOICE   auto, simulated, or a device path or by-id name; stored and taken at once
// A reply of several lines starts with "ok lines N" and N lines follow.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/camera_hardware.h"

namespace glimmercam {

// Nothing when the line is no camera command.
std::optional<std::string> runCameraCommand(CameraHardware& hardware, std::string_view line);

} // namespace glimmercam
