// What installers of media classes and devices write into the registry.
#include "platform/media/registration.h"

#include <dlfcn.h>
#include <filesystem>

#include "media/reg_access.h"
#include "win/registry.h"

namespace platform::media {
namespace {

// A class key lives under HKEY_CLASSES_ROOT as CLSID\{...}, with the GUID in braces and uppercase
// hex.
std::string classKey(const CLSID& clsid) {
    return "CLSID\\" + guidText(clsid);
}

// Device entries go below the category's class key, for example CLSID\{category}\Instance\cam0.
std::string instanceKey(const CLSID& category, const std::string& instance) {
    return classKey(category) + "\\Instance\\" + instance;
}

} // namespace

bool registerInprocServer(const CLSID& clsid, const std::string& name,
                          const std::string& modulePath) {
    const std::string key = classKey(clsid);
    // An empty module path is refused before anything is written. If a later write fails, the
    // values already written stay in place.
    return !modulePath.empty() && writeRegString(HKEY_CLASSES_ROOT, key, nullptr, name) &&
           writeRegString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", nullptr, modulePath) &&
           writeRegString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel", "Both");
}

bool unregisterServer(const CLSID& clsid) {
    return deleteRegTree(HKEY_CLASSES_ROOT, classKey(clsid));
}

bool registerCategoryDevice(const CLSID& category, const std::string& instance,
                            const std::string& friendlyName, const CLSID& filter,
                            const std::string& devicePath) {
    const std::string key = instanceKey(category, instance);
    return !instance.empty() &&
           writeRegString(HKEY_CLASSES_ROOT, key, "FriendlyName", friendlyName) &&
           writeRegString(HKEY_CLASSES_ROOT, key, "CLSID", guidText(filter)) &&
           (devicePath.empty() || writeRegString(HKEY_CLASSES_ROOT, key, "DevicePath", devicePath));
}

bool unregisterCategoryDevice(const CLSID& category, const std::string& instance) {
    return !instance.empty() && deleteRegTree(HKEY_CLASSES_ROOT, instanceKey(category, instance));
}

std::string modulePathOf(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        // An address that lies in no loaded object gives an empty string.
        return {};
    }
    std::error_code error;
    const auto path = std::filesystem::canonical(info.dli_fname, error);
    // canonical resolves links and relative parts; when it fails, the path as the loader reported
    // it is returned.
    return error ? std::string(info.dli_fname) : path.string();
}

} // namespace platform::media
