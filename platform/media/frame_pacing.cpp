#include "media/frame_pacing.h"

#include "kernel/instance.h"
#include "platform/media/test_hooks.h"

namespace platform::media {

FramePacing::Handle FramePacing::join() {
    std::lock_guard lock(mutex_);
    // A new stream waits for the next step.
    return streams_.insert(streams_.end(), Stream{target_, false});
}

void FramePacing::leave(Handle stream) {
    {
        std::lock_guard lock(mutex_);
        streams_.erase(stream);
    }
    changed_.notify_all();
}

void FramePacing::stop(Handle stream) {
    {
        std::lock_guard lock(mutex_);
        stream->stopping = true;
    }
    changed_.notify_all();
}

FramePacing::Gate FramePacing::await(Handle stream) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock,
                  [&] { return stream->stopping || !manual_ || stream->delivered < target_; });
    if (stream->stopping) {
        return Gate::Stop;
    }
    return manual_ ? Gate::Step : Gate::Clock;
}

void FramePacing::delivered(Handle stream) {
    {
        std::lock_guard lock(mutex_);
        ++stream->delivered;
    }
    changed_.notify_all();
}

bool FramePacing::manual() {
    std::lock_guard lock(mutex_);
    return manual_;
}

void FramePacing::setManual(bool manual) {
    {
        std::lock_guard lock(mutex_);
        manual_ = manual;
        for (auto& stream : streams_) {
            stream.delivered = target_;
        }
    }
    changed_.notify_all();
}

void FramePacing::step(unsigned frames) {
    std::unique_lock lock(mutex_);
    target_ += frames;
    changed_.notify_all();
    changed_.wait(lock, [&] {
        for (const auto& stream : streams_) {
            if (!stream.stopping && stream.delivered < target_) {
                return false;
            }
        }
        return true;
    });
}

std::size_t FramePacing::streams() {
    std::lock_guard lock(mutex_);
    return streams_.size();
}

FramePacing& framePacing() {
    return service<FramePacing>();
}

ManualFramePacing::ManualFramePacing() {
    framePacing().setManual(true);
}

ManualFramePacing::~ManualFramePacing() {
    framePacing().setManual(false);
}

void ManualFramePacing::step(unsigned frames) {
    framePacing().step(frames);
}

std::size_t ManualFramePacing::streams() const {
    return framePacing().streams();
}

} // namespace platform::media
