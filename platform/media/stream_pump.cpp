/*
 * Runs one thread per source pin; it fills a single reused sample with the pin's frames and passes
 * it to the downstream IMemInputPin. forPin reads the source, the receiver, the frame interval and
 * the sample size from the connection. run either waits for each frame's due time on the platform
 * clock or, when frame pacing grants a step, delivers one frame at once. stop sets the stop event
 * and stops the pacing handle, then joins the thread. Calls to stop after the first return at
 * once, and the destructor stops before it leaves pacing and closes the event.
 */
#include "media/stream_pump.h"

#include <algorithm>

#include "media/media_sample.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/media/media_type.h"
#include "win/kernel.h"

namespace platform::media {
namespace {

// 10,000,000 ticks of 100 ns in a second, divided by 30 frames.
constexpr REFERENCE_TIME kDefaultInterval = 333333; // 30 frames a second
constexpr REFERENCE_TIME kTicksPerMs = 10000;
// A stream that falls this many frames behind drops them instead of catching up in a burst.
constexpr REFERENCE_TIME kMaxLagFrames = 4;

REFERENCE_TIME nowTicks() {
    // Milliseconds times 10,000 give 100 ns ticks; 2 ms is 20,000.
    return static_cast<REFERENCE_TIME>(platform::clock().nowMs()) * kTicksPerMs;
}

} // namespace

std::unique_ptr<StreamPump> StreamPump::forPin(IPin* pin) {
    ComPtr<IStreamSource> source;
    if (pin == nullptr || FAILED(pin->QueryInterface(IID_IStreamSource, source.putVoid()))) {
        return nullptr;
    }
    ComPtr<IPin> peer;
    ComPtr<IMemInputPin> receiver;
    if (FAILED(pin->ConnectedTo(peer.put())) || !peer ||
        FAILED(peer->QueryInterface(IID_IMemInputPin, receiver.putVoid()))) {
        return nullptr;
    }
    MediaType type;
    if (FAILED(pin->ConnectionMediaType(&type.get()))) {
        return nullptr;
    }
    REFERENCE_TIME interval = kDefaultInterval;
    std::size_t size = type.get().lSampleSize;
    if (const auto* info = type.videoInfo()) {
        // A zero or negative frame time keeps the default of 30 frames a second.
        if (info->AvgTimePerFrame > 0) {
            interval = info->AvgTimePerFrame;
        }
        // The size is the larger of the type's sample size and the image size. A result of zero
        // becomes 1 below, so the buffer is never empty.
        size = std::max<std::size_t>(size, info->bmiHeader.biSizeImage);
    }
    return std::make_unique<StreamPump>(std::move(source), std::move(receiver), interval,
                                        size != 0 ? size : 1);
}

StreamPump::StreamPump(ComPtr<IStreamSource> source, ComPtr<IMemInputPin> receiver,
                       REFERENCE_TIME interval, std::size_t sampleSize)
    : source_(std::move(source)), receiver_(std::move(receiver)), interval_(interval),
      sampleSize_(sampleSize), stopEvent_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      pacing_(framePacing().join()) {}

StreamPump::~StreamPump() {
    stop();
    framePacing().leave(pacing_);
    CloseHandle(stopEvent_);
}

void StreamPump::start() {
    thread_ = std::thread([this] { run(); });
}

void StreamPump::stop() {
    if (joined_) {
        return;
    }
    // Both steps come before the join: the event ends a timed wait and the pacing stop ends a
    // pacing wait. Without either, the thread could stay blocked.
    SetEvent(stopEvent_);
    framePacing().stop(pacing_);
    if (thread_.joinable()) {
        thread_.join();
    }
    joined_ = true;
}

bool StreamPump::waitUntil(REFERENCE_TIME due) {
    for (;;) {
        const REFERENCE_TIME now = nowTicks();
        if (now >= due) {
            // When due has already passed, a stop that was signalled still wins over delivering.
            return WaitForSingleObject(stopEvent_, 0) != WAIT_OBJECT_0;
        }
        // The wait is rounded up so it never ends early: 15,000 ticks left give a 2 ms wait.
        const auto ms = static_cast<DWORD>((due - now + kTicksPerMs - 1) / kTicksPerMs);
        if (WaitForSingleObject(stopEvent_, ms) == WAIT_OBJECT_0) {
            return false;
        }
        // Under a virtual clock the wait returned at once: let the others run.
        if (platform::clock().isVirtual()) {
            std::this_thread::yield();
        }
    }
}

void StreamPump::deliver(IMediaSample* sample, std::uint64_t frame) {
    // Time stamps count from frame 0, not from the clock; frame 3 at 333,333 runs from 999,999 to
    // 1,333,332.
    REFERENCE_TIME start = static_cast<REFERENCE_TIME>(frame) * interval_;
    REFERENCE_TIME end = start + interval_;
    sample->SetTime(&start, &end);
    // The length is reset before each fill. Only a fill that returns S_OK is passed on, so a
    // failed frame is skipped but still counted.
    sample->SetActualDataLength(0);
    if (source_->FillSample(sample, start, frame) == S_OK) {
        if (frame == 0) {
            VISTREL_MARK("a stream's first frame");
        }
        receiver_->Receive(sample);
    }
}

void StreamPump::run() {
    ComPtr<MediaSample> sample = makeComObject<MediaSample>(sampleSize_);
    std::uint64_t frame = 0;
    REFERENCE_TIME due = nowTicks();
    for (;;) {
        const FramePacing::Gate gate = framePacing().await(pacing_);
        if (gate == FramePacing::Gate::Stop) {
            break;
        }
        // A step delivers at once and then resets due, so timed pacing starts again from now
        // instead of catching up.
        if (gate == FramePacing::Gate::Step) {
            deliver(sample.get(), frame++);
            framePacing().delivered(pacing_);
            due = nowTicks();
            continue;
        }
        if (!waitUntil(due)) {
            break;
        }
        // A stream held back by a test, or starved, starts again from now.
        if (nowTicks() - due > kMaxLagFrames * interval_) {
            due = nowTicks();
        }
        deliver(sample.get(), frame++);
        // due moves on by whole intervals from its last value, so small delays in waking do not
        // add up over time.
        due += interval_;
    }
}

} // namespace platform::media
