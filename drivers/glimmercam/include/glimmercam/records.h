// What the camera's test interface reports: the requests it saw and its state.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace glimmercam {

struct RequestRecord {
    std::uint32_t code = 0;
    std::vector<std::uint8_t> input;
    std::uint32_t error = 0;          // 0: done; else the error the caller got
    std::vector<std::uint8_t> output; // the reply bytes, when done
};

struct DeviceStatus {
    std::uint8_t power = 0;     // as command 0x92 answers: 0 on, 1 off, 2 shut down on request
    std::uint8_t direction = 0; // as command 0x93 answers (255 while unknown)
    std::uint8_t position = 0;  // where the swivel really faces
    std::uint8_t control = 0;   // the device control byte (commands 0x81, 0x82)
    bool busy = false;
    bool sceneHeld = false;                         // the scene in front of the camera stands still
    std::uint64_t droppedNotices = 0;               // shutter notices lost to full queues
    std::map<std::uint8_t, std::uint8_t> registers; // as stored, without busy effects
};

} // namespace glimmercam
