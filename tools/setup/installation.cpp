#include "installation.h"

#include <vector>

#include "capturesink/capture_sink.h"
#include "compatibility_driver.h"
#include "glimmercam/capture_filter.h"
#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "help_file.h"
#include "platform/media/registration.h"
#include "program_state.h"
#include "registry_tree.h"
#include "shared_libraries.h"
#include "win/media.h"

namespace setup {
namespace {

constexpr const char* kServicesKey = "System\\CurrentControlSet\\Services\\";
constexpr const char* kDeviceClassesKey = "System\\CurrentControlSet\\Control\\DeviceClasses\\";
// HKEY_CLASSES_ROOT lives here in the machine hive; it is left behind when emptied.
constexpr const char* kClassesKey = "Software\\Classes";

struct OwnedKey {
    HKEY root;
    std::string path;
};

// The keys that the driver's and the media classes' installers write, whole.
std::vector<OwnedKey> ownedKeys() {
    const std::string videoInstance = glimmercam::interfaceKeyName(glimmercam::kVideoDevicePath);
    return {
        {HKEY_LOCAL_MACHINE, std::string(kServicesKey) + glimmercam::kServiceName},
        {HKEY_LOCAL_MACHINE, std::string(kDeviceClassesKey) + glimmercam::kInterfaceClass + "\\" +
                                 glimmercam::interfaceKeyName(glimmercam::kDevicePath)},
        {HKEY_LOCAL_MACHINE,
         std::string(kDeviceClassesKey) + glimmercam::kVideoCategory + "\\" + videoInstance},
        // The 9x family's parameters key (the NT family's lies below the service).
        {HKEY_LOCAL_MACHINE, glimmercam::kParametersKey9x},
        {HKEY_CLASSES_ROOT, "CLSID\\" + platform::media::guidText(glimmercam::kCaptureFilterClass)},
        {HKEY_CLASSES_ROOT, "CLSID\\" + platform::media::guidText(CLSID_VideoInputDeviceCategory) +
                                "\\Instance\\" + videoInstance},
        {HKEY_CLASSES_ROOT, "CLSID\\" + platform::media::guidText(capturesink::kClass)},
    };
}

// Key paths end without a backslash here.
std::string trimmed(std::string path) {
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

Outcome failure(std::string error) {
    return {false, false, std::move(error)};
}

} // namespace

std::string installedState() {
    std::string state;
    for (const OwnedKey& key : ownedKeys())
        state += snapshotTree(key.root, trimmed(key.path));
    for (const char* value : {kTessvidValue, kTurnixValue})
        state += snapshotValue(HKEY_LOCAL_MACHINE, kSharedLibrariesKey, value);
    state += snapshotValue(HKEY_LOCAL_MACHINE, kCompatibilityDriverKey, kDevicePathValue);
    state += "help file:\n" + currentHelpFile();
    state += iconFileCurrent() ? "icon file\n" : "";
    return state;
}

Outcome install(const std::filesystem::path& libraryDir) {
    const std::string before = installedState();
    std::string error;
    if (!recordLibraries(libraryDir, error))
        return failure(error);
    // The driver's installer also writes its parameter defaults where none are stored.
    if (!glimmercam::install())
        return failure("cannot register the camera driver and its device interfaces");
    if (!capturesink::install())
        return failure("cannot register the capture sink filter");
    if (!recordDevicePath())
        return failure("cannot write the compatibility driver's device path");
    if (!writeHelpFile(error) || !writeIconFile(error))
        return failure(error);
    return {true, installedState() != before, {}};
}

Outcome uninstall() {
    const std::string before = installedState();
    bool removed = true;
    for (const OwnedKey& key : ownedKeys()) {
        const std::string path = trimmed(key.path);
        removed = deleteTree(key.root, path) && removed;
        pruneEmptyKeys(key.root, path);
    }
    pruneEmptyKeys(HKEY_LOCAL_MACHINE, kClassesKey);
    removed = removeLibraries() && removed;
    removed = removeDevicePath() && removed;
    removed = removeHelpFile() && removed;
    if (!removed)
        return {false, installedState() != before,
                "cannot remove everything the installation wrote"};
    // What the program made as it ran goes too, so that nothing of it stays behind.
    const std::string made = programState();
    std::string error;
    if (!removeProgramState(error))
        return {false, true, error + "; close the program and run the uninstall again"};
    return {true, installedState() != before || !made.empty(), {}};
}

std::filesystem::path defaultLibraryDirectory() {
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    const auto lib = program.parent_path().parent_path() / "lib";
    // Installed, the libraries are the program's private ones; in the build tree they lie
    // directly in lib.
    if (std::filesystem::exists(lib / "vistrel" / kTessvidFile, failed))
        return lib / "vistrel";
    return lib;
}

} // namespace setup
