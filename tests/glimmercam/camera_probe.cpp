// A process that uses the camera and ends normally: it sets a picture register and returns
// from main at once, leaving the driver to store the setting on its way out.
#include <cstdlib>

#include "glimmercam/protocol.h"
#include "glimmercam/test_interface.h"
#include "win/devices.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    HANDLE device =
        CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        return 3;
    }
    glimmercam::test::settle();
    std::uint8_t request[3] = {glimmercam::kCmdWriteRegister, glimmercam::kRegBrightness,
                               static_cast<std::uint8_t>(std::atoi(argv[2]))};
    std::uint32_t reply = glimmercam::kRegBrightness;
    DWORD returned = 0;
    if (!DeviceIoControl(device, glimmercam::kIoctlCommand3, request, 3, &reply, 4, &returned,
                         nullptr) ||
        reply != 0) {
        return 4;
    }
    // The device stays open: process exit must still store the setting.
    return 0;
}
