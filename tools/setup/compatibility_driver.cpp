#include "compatibility_driver.h"

#include "glimmercam/install.h"
#include "registry_tree.h"

namespace setup {

bool recordDevicePath() {
    if (readString(HKEY_LOCAL_MACHINE, kCompatibilityDriverKey, kDevicePathValue))
        return true;
    return writeString(HKEY_LOCAL_MACHINE, kCompatibilityDriverKey, kDevicePathValue,
                       glimmercam::kVideoDevicePath);
}

bool removeDevicePath() {
    const bool removed = deleteValue(HKEY_LOCAL_MACHINE, kCompatibilityDriverKey, kDevicePathValue);
    pruneEmptyKeys(HKEY_LOCAL_MACHINE, kCompatibilityDriverKey);
    return removed;
}

} // namespace setup
