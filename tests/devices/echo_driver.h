// A small driver for testing the device layer: it echoes requests and counts what happens.
#pragma once

#include <atomic>

// Control codes of the echo driver.
inline constexpr unsigned kEchoBytes = 0x1000; // output = input, as far as it fits
inline constexpr unsigned kEchoPath = 0x1004;  // output = the path the file was opened on
inline constexpr unsigned kEchoFail = 0x1008;  // fails with the 4-byte error number given

struct EchoDriverStats {
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
};

// The counters of the loaded instance (tests link the driver, so they share it).
__attribute__((visibility("default"))) EchoDriverStats& echoDriverStats();
