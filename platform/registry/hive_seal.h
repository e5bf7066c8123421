// A hive file proves that it is whole: its last line gives the byte count and the CRC-32 of
// everything before it. A file cut short at any byte, or changed behind the platform's back,
// fails the check. Files of the earlier format carry no such line; they are known by their
// first line and are read as they are, once, until the next write seals them.
//
//   Vistrel registry hive 2
//   ...
//   ; end of hive: 1234 bytes, CRC-32 0a1b2c3d
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::hive {

std::uint32_t crc32(std::string_view bytes);

// The body followed by its trailer line.
std::string seal(std::string body);

struct Unsealed {
    std::string_view body;   // the text to parse; empty when the file is refused
    std::string_view header; // the first line the body must carry
    bool legacy = false;     // written before files were sealed
    std::string problem;     // why the file is refused, or empty
};

// Checks a hive file's text. A file of the earlier format is taken only when it ends at a line
// end; every other file must end with a trailer that matches what stands before it.
Unsealed unseal(std::string_view file);

} // namespace platform::hive
