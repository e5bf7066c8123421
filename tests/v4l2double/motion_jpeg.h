// Motion-JPEG frames as many USB cameras send them: baseline JPEG, 4:2:2, standard Huffman
// tables left out (the decoder must know them).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace v4l2double {

// From a YUYV picture in video range; throws std::runtime_error when the encoder fails.
std::vector<std::uint8_t> encodeMotionJpeg(const std::uint8_t* yuyv, std::uint32_t width,
                                           std::uint32_t height);

// The same JPEG without its DHT segments; anything that is not a JPEG comes back unchanged.
std::vector<std::uint8_t> withoutHuffmanTables(std::span<const std::uint8_t> jpeg);

} // namespace v4l2double
