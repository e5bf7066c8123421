// The streaming thread of one running source pin: it asks the pin for each frame, paced by the
// connection's frame interval on the platform clock, and hands the sample to the pin
// downstream. The graph starts one per connected source pin at Run and joins it at Stop.
#pragma once

#include <atomic>
#include <thread>

#include "media/frame_pacing.h"
#include "platform/com_ptr.h"
#include "platform/media/interfaces.h"

namespace platform::media {

class StreamPump {
  public:
    // Null when the pin is no connected source.
    static std::unique_ptr<StreamPump> forPin(IPin* pin);

    StreamPump(ComPtr<IStreamSource> source, ComPtr<IMemInputPin> receiver, REFERENCE_TIME interval,
               std::size_t sampleSize);
    // Stops and joins the thread.
    ~StreamPump();
    StreamPump(const StreamPump&) = delete;
    StreamPump& operator=(const StreamPump&) = delete;

    void start();
    void stop();

  private:
    void run();
    void deliver(IMediaSample* sample, std::uint64_t frame);
    // Waits until `due` (in 100 ns units of the platform clock); false when told to stop.
    bool waitUntil(REFERENCE_TIME due);

    ComPtr<IStreamSource> source_;
    ComPtr<IMemInputPin> receiver_;
    const REFERENCE_TIME interval_;
    const std::size_t sampleSize_;
    void* stopEvent_ = nullptr;
    FramePacing::Handle pacing_;
    bool joined_ = false;
    std::thread thread_;
};

} // namespace platform::media
