// A camera's frames are outside input: a damaged MJPEG or a short YUYV frame must be refused
// whole, never read or written out of bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "v4l2/frame_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static glimmercam::v4l2::FrameDecoder decoder(320, 240);
    static std::vector<std::uint32_t> out(320 * 240);
    decoder.mjpeg(data, size, out.data());
    // The first two bytes choose a YUYV frame size, the rest is its data.
    if (size >= 2) {
        const int width = 2 + (data[0] % 64) * 2;
        const int height = 1 + data[1] % 64;
        decoder.yuyv(data + 2, size - 2, width, height, out.data());
    }
    return 0;
}
