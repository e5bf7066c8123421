// A platform root with the camera and the capture sink installed, COM initialised on the test's
// thread, the overlay at its defaults, and a check that nothing of the media objects outlives
// the test.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/media/interfaces.h"
#include "support/fresh_root.h"

namespace mediatest {

class MediaTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a camera register through the camera's device, as the camera library does;
    // answers the driver's reply byte (0: taken).
    static std::optional<std::uint8_t> writeRegister(std::uint8_t reg, std::uint8_t value);
    // Sends one overlay code of the display driver's escape 4700.
    static void overlay(DWORD code);

    long liveBefore_ = 0;
};

// The number of threads of this process now.
std::size_t threadCount();
// DllCanUnloadNow of the module registered for a class.
HRESULT canUnloadServer(const CLSID& clsid);

} // namespace mediatest
