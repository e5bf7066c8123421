// The commands of the camera's control channel, one line each, answered with one line that
// starts with "ok" or "error:".
//   turn [0|1]   turns the swivel (no argument: the other way)
//   shutter N    presses the shutter button with value N
//   scene hold|run  holds the scene in front of the camera still, or lets it move again
//   status       register dump, power, direction, the scene, shutter notices dropped
#pragma once

#include <string>
#include <string_view>

#include "model/device_model.h"

namespace glimmercam {

std::string runControlCommand(DeviceModel& model, std::string_view line);

} // namespace glimmercam
