// A USB camera's still-image button: Linux reports it as an input device (KEY_CAMERA) of the
// same USB device, found through the device tree. Its presses become the shutter
// notifications: 5 while pressed, 0 when released.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace glimmercam::v4l2 {

class StillButton {
  public:
    static constexpr std::uint32_t kPressed = 5;
    static constexpr std::uint32_t kReleased = 0;

    // The input nodes of the camera whose video node this is.
    static std::vector<std::string> inputNodesOf(const std::string& videoNode);

    // Reads the nodes on a thread of its own; nothing when there are none.
    StillButton(const std::vector<std::string>& nodes, std::function<void(std::uint32_t)> shutter);
    ~StillButton();
    StillButton(const StillButton&) = delete;
    StillButton& operator=(const StillButton&) = delete;

    bool reading() const { return !fds_.empty(); }

  private:
    void run();

    std::function<void(std::uint32_t)> shutter_;
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace glimmercam::v4l2
