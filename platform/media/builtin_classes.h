// The framework's own classes: part of the platform, so always available without registration.
#pragma once

#include "platform/com_module.h"

namespace platform::media {

// The entry of a built-in class, or null.
const ClassEntry* findBuiltinClass(REFCLSID clsid);

} // namespace platform::media
