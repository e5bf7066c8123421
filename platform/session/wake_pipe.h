// SIGTERM, SIGHUP and SIGINT, and the loss of the display, as bytes on a pipe that the bridge
// reads: a signal handler does nothing but write one byte.
#pragma once

#include <optional>

#include "kernel/unique_fd.h"

namespace platform::session {

inline constexpr char kEndBySignal = 's';
inline constexpr char kDisplayLost = 'd';

class WakePipe {
  public:
    // Opens the pipe and takes the three signals; each goes back to its default action once
    // caught, so that a second one ends the process at once.
    WakePipe();
    // Gives the signals back to their default action.
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    int readEnd() const { return read_.get(); }
    std::optional<char> take();

    // Safe in a signal handler and on any thread; false when no pipe is open.
    static bool post(char byte);

  private:
    UniqueFd read_;
    UniqueFd write_;
};

} // namespace platform::session
