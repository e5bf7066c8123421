// Puts changed picture settings on disk off the request path. A register write only hands the
// new values over; a thread of the driver writes them once changes have paused for a moment
// (and at the latest a second after the first unwritten change), and whatever is pending is
// written when the driver stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "model/camera_registers.h"

namespace glimmercam {

class SettingsWriter {
  public:
    using Write = std::function<void(const PictureSettings&)>;
    static constexpr std::chrono::milliseconds kQuiet{200};
    static constexpr std::chrono::milliseconds kLatest{1000};

    explicit SettingsWriter(Write write);
    // Writes what is pending, then ends the thread.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Never blocks on the disk.
    void changed(const PictureSettings& settings);
    // Writes what is pending now, on the caller's thread.
    void flush();
    // Forgets what is pending.
    void discard();
    bool pending() const;

  private:
    void run();

    Write write_;
    std::mutex writeMutex_; // serialises writes, so that an older value never lands last
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<PictureSettings> pending_;
    std::chrono::steady_clock::time_point firstChange_;
    std::chrono::steady_clock::time_point lastChange_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace glimmercam
