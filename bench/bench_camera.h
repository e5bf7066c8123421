// What the media benchmarks share: a platform root of their own with the camera installed,
// the preview graph of the program's Windows 9x recipe, and the camera's registers.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/com_ptr.h"
#include "platform/media/interfaces.h"

namespace bench {

using platform::ComPtr;

// A temporary platform root with the camera and the capture sink installed, COM initialised.
class BenchRoot {
  public:
    BenchRoot();
    ~BenchRoot();
    BenchRoot(const BenchRoot&) = delete;
    BenchRoot& operator=(const BenchRoot&) = delete;

  private:
    std::filesystem::path root_;
};

struct Preview {
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> camera;
    ComPtr<IBaseFilter> sink;
    ComPtr<IVideoWindow> window;
    ComPtr<IMediaControl> control;
    ComPtr<IVideoFrameAccess> frames;

    // Builds the preview graph: YUY2 from the preview pin to the video renderer, the capture
    // pin to the capture sink. False when a step failed.
    bool build();
    void stop();
};

// The camera's device, open for register writes.
class CameraRegisters {
  public:
    CameraRegisters();
    ~CameraRegisters();
    CameraRegisters(const CameraRegisters&) = delete;
    CameraRegisters& operator=(const CameraRegisters&) = delete;
    // The driver's reply byte (0: taken).
    std::uint8_t write(std::uint8_t reg, std::uint8_t value);

  private:
    void* device_;
};

double meanLuma(IVideoFrameAccess* frames);

} // namespace bench
