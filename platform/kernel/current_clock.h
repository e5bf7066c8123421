#pragma once

#include <memory>

#include "platform/clock.h"

namespace platform {

// The installed clock, kept alive for the caller even if another is installed meanwhile.
std::shared_ptr<Clock> currentClock();

} // namespace platform
