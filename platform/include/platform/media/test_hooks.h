// What tests and benchmarks need to watch the framework: its live objects, and frames delivered
// one step at a time instead of by the clock.
#pragma once

#include <cstddef>

#include "win/windef.h"

namespace platform::media {

// Framework objects alive now (graphs, builders, enumerators, monikers, property bags,
// renderers, tees, samples, class factories).
PLATFORM_API long liveObjects();

// While an object of this class lives, the streaming threads of running graphs deliver frames
// only when step() lets them, whatever the clock says. One at a time per process.
class PLATFORM_API ManualFramePacing {
  public:
    ManualFramePacing();
    ~ManualFramePacing();
    ManualFramePacing(const ManualFramePacing&) = delete;
    ManualFramePacing& operator=(const ManualFramePacing&) = delete;

    // Lets every running stream deliver `frames` more frames and returns when each has (a
    // stream that stops meanwhile counts as done).
    void step(unsigned frames = 1);
    // Streams running now.
    std::size_t streams() const;
};

} // namespace platform::media
