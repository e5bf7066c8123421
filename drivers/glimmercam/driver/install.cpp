/*
 * Registers the driver in the registry, step by step. It writes a service key naming the driver
 * image, two device-interface keys under DeviceClasses and the video device's friendly name. It
 * then saves default settings, clears Initialized and installs the capture filter. Each step runs
 * only if all earlier ones succeeded, and keys already written stay when a later step fails.
 */
#include "glimmercam/install.h"

#include <dlfcn.h>
#include <filesystem>

#include "driver/reg_util.h"
#include "driver/settings_store.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/protocol.h"

namespace glimmercam {
namespace {

constexpr const char* kDeviceClassesKey = "System\\CurrentControlSet\\Control\\DeviceClasses\\";
constexpr const char* kServicesKey = "System\\CurrentControlSet\\Services\\";

bool writeInterface(const std::string& interfaceClass, const std::string& devicePath,
                    std::string* keyPath) {
    const std::string path =
        std::string(kDeviceClassesKey) + interfaceClass + "\\" + interfaceKeyName(devicePath);
    OpenKey key(path, KEY_ALL_ACCESS, true);
    if (keyPath != nullptr) {
        *keyPath = path;
    }
    return key && key.setString("SymbolicLink", devicePath) &&
           key.setString("DeviceInstance", kDeviceInstance) &&
           key.setString("Service", kServiceName) && key.setDword("Present", 1);
}

} // namespace

// Keeps the path up to its first backslash at index 4 or later, then turns backslashes in the
// first four characters into '#'. For example, \\?\foo\ref becomes ##?#foo.
std::string interfaceKeyName(const std::string& devicePath) {
    std::string name = devicePath;
    // Only the interface's own part names the key; a reference string becomes its subkey.
    if (auto slash = name.find('\\', 4); slash != std::string::npos) {
        name.erase(slash);
    }
    for (std::size_t i = 0; i < name.size() && i < 4; ++i) {
        if (name[i] == '\\') {
            name[i] = '#';
        }
    }
    return name;
}

// dladdr on this function's own address finds the file of the loaded library that contains it.
// canonical resolves links, falling back to the raw name; an empty result makes install fail.
std::string driverLibraryPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&driverLibraryPath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    auto path = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string(info.dli_fname) : path.string();
}

bool install(const std::string& driverPath) {
    // An empty argument means the library this code was loaded from.
    const std::string image = driverPath.empty() ? driverLibraryPath() : driverPath;
    bool ok = !image.empty();

    OpenKey service(std::string(kServicesKey) + kServiceName, KEY_ALL_ACCESS, true);
    ok = ok && service && service.setString("ImagePath", image) &&
         service.setDword("Type", 1) &&  // kernel driver
         service.setDword("Start", 3) && // on demand
         service.setString("DisplayName", "Orvo GLIMMERCAM camera");

    ok = ok && writeInterface(kInterfaceClass, kDevicePath, nullptr);

    std::string videoKey;
    // The interface key path is kept so that the Device Parameters key goes under its #GLOBAL
    // subkey.
    ok = ok && writeInterface(kVideoCategory, kVideoDevicePath, &videoKey);
    if (ok) {
        OpenKey parameters(videoKey + "\\#GLOBAL\\Device Parameters", KEY_ALL_ACCESS, true);
        ok = parameters && parameters.setString("FriendlyName", kFriendlyName);
    }

    // A family without a parameters key has nothing more to install.
    SettingsStore store;
    // Settings are written only when the parameters key is available.
    if (ok && SettingsStore::parametersKey()) {
        ok = store.saveMissing(Camera::kFactoryPicture) && store.markInitialized(false);
    }
    // The camera's capture filter and its place among the video input devices.
    return ok && installCaptureFilter(image);
}

} // namespace glimmercam
