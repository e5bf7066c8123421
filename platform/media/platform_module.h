// The platform's own COM objects count as objects of the module "platform".
#pragma once

#include "platform/com_module.h"

namespace platform::media {

struct PlatformModule {
    static constexpr const char* name = "platform";
};

using PlatformObject = ModuleObject<PlatformModule>;

} // namespace platform::media
