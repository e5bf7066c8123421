/*
 * Keeps only the newest pending settings under mutex_. A background thread writes them once they
 * are due, and flush writes them on whichever thread calls it.
 */
#include "driver/settings_writer.h"

#include <utility>

namespace glimmercam {

SettingsWriter::SettingsWriter(Write write) : write_(std::move(write)) {
    // The thread starts after every other member is set up, since run uses them at once.
    thread_ = std::thread([this] { run(); });
}

SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // This runs after the join, so anything still pending when the thread stopped is written.
    flush();
}

void SettingsWriter::changed(const PictureSettings& settings) {
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (!pending_) {
            // Only the first unwritten change sets firstChange_, which starts the one-second
            // bound.
            firstChange_ = now;
        }
        lastChange_ = now;
        pending_ = settings;
    }
    wake_.notify_all();
}

void SettingsWriter::flush() {
    std::lock_guard writing(writeMutex_);
    std::optional<PictureSettings> settings;
    {
        std::lock_guard lock(mutex_);
        settings = std::exchange(pending_, std::nullopt);
    }
    if (settings) {
        write_(*settings);
    }
}

void SettingsWriter::discard() {
    std::lock_guard lock(mutex_);
    pending_.reset();
}

bool SettingsWriter::pending() const {
    std::lock_guard lock(mutex_);
    return pending_.has_value();
}

void SettingsWriter::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!pending_) {
            wake_.wait(lock);
            continue;
        }
        // Example: one change at 0 ms is due at 200 ms; changes every 150 ms are due at 1000 ms.
        const auto due = std::min(lastChange_ + kQuiet, firstChange_ + kLatest);
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        // Write with the state lock let go: changes keep coming in meanwhile.
        lock.unlock();
        flush();
        lock.lock();
    }
}

} // namespace glimmercam
