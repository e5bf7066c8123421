// The driver's parameters key in the registry: where it keeps the picture registers across
// restarts and says it is ready. The key depends on the platform family.
#pragma once

#include <optional>
#include <string>

#include "model/camera_registers.h"

namespace glimmercam {

class SettingsStore {
  public:
    static constexpr const char* kCameraValue = "Camera";
    static constexpr const char* kCameraAuto = "auto";
    static constexpr const char* kCameraSimulated = "simulated";

    // Value names of registers 0 to 5, in register order.
    static constexpr const char* kValueNames[6] = {
        "Brightness", "Contrast", "Hue", "Color", "Sharpness", "MutePictureExposureWhitebalance"};

    // The key of the platform family in force; none for a family other than 9x and NT.
    static std::optional<std::string> parametersKey();

    SettingsStore() : key_(parametersKey()) {}

    // The stored values; each that is missing or not a 4-byte number is the factory value.
    PictureSettings load() const;
    // Writes all six values; false when the key cannot be written.
    bool save(const PictureSettings& settings) const;
    // Writes only the values that are missing (an installer keeps what is there).
    bool saveMissing(const PictureSettings& settings) const;
    // "Initialized": 1 while the camera is ready, 0 before and after.
    bool markInitialized(bool ready) const;

    // Which camera the driver drives ("Camera", REG_SZ): "auto", "simulated", or a device
    // node's path or by-id name. "auto" when the value is missing.
    std::string cameraChoice() const;
    bool setCameraChoice(const std::string& choice) const;

  private:
    const std::optional<std::string> key_;
};

} // namespace glimmercam
