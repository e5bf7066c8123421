/*
 * Reads and writes the picture registers, the ready flag and the camera choice as values under the
 * driver's parameters key. The key's path is picked once, at construction, from the platform
 * family. Each call opens its own key for just as long as it runs. With no key path, readers fall
 * back to defaults and writers return false.
 */
#include "driver/settings_store.h"

#include "driver/reg_util.h"
#include "glimmercam/protocol.h"
#include "win/kernel.h"

namespace glimmercam {

std::optional<std::string> SettingsStore::parametersKey() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) {
        return std::nullopt;
    }
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        return kParametersKey9x;
    case VER_PLATFORM_WIN32_NT:
        return kParametersKeyNt;
    default:
        return std::nullopt;
    }
}

PictureSettings SettingsStore::load() const {
    // Starting from the factory values means a missing key or value leaves that factory register
    // in place.
    PictureSettings settings = Camera::kFactoryPicture;
    if (!key_) {
        return settings;
    }
    OpenKey key(*key_, KEY_QUERY_VALUE);
    if (!key) {
        return settings;
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (auto value = key.dword(kValueNames[i])) {
            // Only the low byte is kept: a stored 0x1234 becomes 0x34.
            settings[i] = static_cast<std::uint8_t>(*value & 0xFF);
        }
    }
    return settings;
}

bool SettingsStore::save(const PictureSettings& settings) const {
    if (!key_) {
        return false;
    }
    OpenKey key(*key_, KEY_SET_VALUE | KEY_QUERY_VALUE, true);
    bool ok = static_cast<bool>(key);
    // The loop stops at the first failed write; values written before it stay written.
    for (std::size_t i = 0; ok && i < settings.size(); ++i) {
        ok = key.setDword(kValueNames[i], settings[i]);
    }
    return ok;
}

bool SettingsStore::saveMissing(const PictureSettings& settings) const {
    if (!key_) {
        return false;
    }
    OpenKey key(*key_, KEY_SET_VALUE | KEY_QUERY_VALUE, true);
    bool ok = static_cast<bool>(key);
    for (std::size_t i = 0; ok && i < settings.size(); ++i) {
        // A value of any type counts as present, even one that load would then ignore.
        if (!key.exists(kValueNames[i])) {
            ok = key.setDword(kValueNames[i], settings[i]);
        }
    }
    return ok;
}

bool SettingsStore::markInitialized(bool ready) const {
    if (!key_) {
        return false;
    }
    OpenKey key(*key_, KEY_SET_VALUE, true);
    return key && key.setDword("Initialized", ready ? 1 : 0);
}

} // namespace glimmercam

namespace glimmercam {

std::string SettingsStore::cameraChoice() const {
    if (key_) {
        OpenKey key(*key_, KEY_QUERY_VALUE);
        if (key) {
            // An empty string counts as missing and yields auto.
            if (auto value = key.string(kCameraValue); value && !value->empty()) {
                return *value;
            }
        }
    }
    return kCameraAuto;
}

bool SettingsStore::setCameraChoice(const std::string& choice) const {
    if (!key_) {
        return false;
    }
    OpenKey key(*key_, KEY_SET_VALUE, true);
    return key && key.setString(kCameraValue, choice);
}

} // namespace glimmercam
