// A real camera behind the driver's registers: the picture registers go to its controls, what
// it lacks goes to the capture filter's software effects, and its frames feed the filter's
// pins. Opened once per plug-in; every call may come from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "model/camera_registers.h"
#include "model/sensor.h"
#include "v4l2/control_table.h"
#include "v4l2/device.h"
#include "v4l2/frame_stream.h"
#include "v4l2/register_mapping.h"

namespace glimmercam::v4l2 {

class V4l2Camera final : public Sensor {
  public:
    // Opens the node and asks its controls once; null (with the error number) for a node that
    // is no camera or cannot be opened.
    static std::unique_ptr<V4l2Camera> open(const std::string& path, int& error);

    // Sensor
    Write write(std::uint8_t reg, std::uint8_t value) override;
    std::optional<std::uint8_t> read(std::uint8_t reg, std::uint8_t stored) override;
    void restoreDefaults() override;
    bool usable() override;

    // Writes the registers the driver keeps (its stored settings) to the camera: cameras
    // forget theirs when they are plugged in again.
    void apply(const PictureSettings& settings);
    // Registers 0 to 5 as the capture filter must apply them: neutral for what the camera
    // does itself.
    PictureSettings softwarePicture(const PictureSettings& registers) const;

    // The newest picture (width * height ARGB) when the camera has a frame newer than `after`;
    // copies it to `out` and answers its number, else 0. Streams from the first call.
    std::uint64_t frame(std::uint64_t after, std::uint32_t* out, std::uint64_t nowMs);
    void stopStreaming();
    // Set once a call found the camera unplugged or its stream dead.
    bool gone() const { return gone_.load(); }
    // Asks the camera something harmless: false once it is unplugged.
    bool answers();

    const std::string& path() const { return device_.path(); }
    std::string card() const { return device_.card(); }
    std::string bus() const { return device_.bus(); }
    // Lines for `camctl cameras`: formats, controls with ranges, what is done in software.
    std::string describe() const;

  private:
    V4l2Camera() = default;
    Write applyMode(std::uint8_t value);
    // An automatic switch, then the manual value it lets through; 0 or the error number.
    int applyPlan(ModePlan& plan);
    Write result(int error);
    void decideCoverage();

    mutable std::mutex mutex_;
    Device device_;
    ControlTable controls_;
    std::array<Coverage, 5> coverage_{};
    std::uint8_t mode_ = 0xFF; // register 5 as last applied (white balance, exposure)
    bool whiteBalanceInSoftware_ = true;
    bool exposureInSoftware_ = true;
    std::unique_ptr<FrameStream> stream_;
    std::uint64_t sequence_ = 0;
    std::atomic<bool> gone_{false};
};

} // namespace glimmercam::v4l2
