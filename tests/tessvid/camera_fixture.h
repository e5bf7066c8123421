// A fresh platform root with the camera installed, a window to receive the library's
// messages, and helpers to look at the requests the driver got.
#pragma once

#include <cstdint>
#include <vector>

#include "glimmercam/install.h"
#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "platform/clock.h"
#include "support/fresh_root.h"
#include "win/windows.h"

// The library's own record layout, to check what it keeps in a handle.
#include "camera.h"

namespace tessvidtest {

using Bytes = std::vector<std::uint8_t>;

// A top-level window whose messages the test takes from the queue itself.
class MessageWindow {
  public:
    MessageWindow();
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    HWND get() const { return window_; }

    // Takes the next `count` messages of one number from the queue, waiting for them to be
    // posted; fails the test if they have not come after a generous real-time guard.
    std::vector<MSG> take(UINT message, std::size_t count);
    // The messages of that number queued now.
    std::vector<MSG> takeQueued(UINT message);

  private:
    HWND window_ = nullptr;
};

class CameraTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The input bytes of the requests with this control code, oldest first.
    static std::vector<Bytes> inputsOf(std::uint32_t code);
    // Every request's input bytes, oldest first.
    static std::vector<Bytes> allInputs();
};

} // namespace tessvidtest
