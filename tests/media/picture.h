// The renderer's picture as tests read it, and measures of a region of it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/interfaces.h"

namespace mediatest {

struct Region {
    int x, y, width, height;
};

struct Picture {
    VideoFrameInfo info{};
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * info.width + x];
    }
    Region whole() const { return {0, 0, info.width, info.height}; }
};

Picture capture(IVideoFrameAccess* frames);
Picture mirrored(const Picture& picture);

double meanLuma(const Picture& p, Region r);
// The standard deviation of the luma: how far the picture spreads around its mean.
double lumaSpread(const Picture& p, Region r);
struct Chroma {
    double u, v;
    double magnitude() const;
    double degrees() const;
};
Chroma meanChroma(const Picture& p, Region r);
// The mean strength of the colour of each pixel, whatever its hue.
double colourfulness(const Picture& p, Region r);
// The mean absolute luma step between horizontal neighbours: fine detail.
double detailEnergy(const Picture& p, Region r);
// The mean absolute luma step between each even line and the next.
double lineDifference(const Picture& p, Region r);
// The mean of each colour channel.
struct Colour {
    double red, green, blue;
};
Colour meanColour(const Picture& p, Region r);

} // namespace mediatest
