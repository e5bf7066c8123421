// The table of kernel calls the V4L2 back end makes: the system's own, or a device double's
// when VISTREL_V4L2_DOUBLE names one (read here and nowhere else).
#pragma once

#include "glimmercam/v4l2_seam.h"

namespace glimmercam::v4l2 {

const vistrel_v4l2_calls& kernel();

} // namespace glimmercam::v4l2
