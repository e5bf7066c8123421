// Debug channels: VISTREL_DEBUG names the channels to print on standard error, separated by
// commas ("v4l2,driver", or "all"). Off by default; a channel that is off costs one test.
#pragma once

#include <string_view>

#include "win/windef.h"

namespace platform::debug {

PLATFORM_API bool enabled(std::string_view channel);
// One line "vistrel:<channel>: <message>" on standard error, written whole.
PLATFORM_API void print(std::string_view channel, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// On the "timeline" channel: one line "vistrel:timeline: <ms> <message>", where <ms> is the
// monotonic clock in milliseconds, the clock a watching process reads too, so that its own
// moments (an exec, a pixel seen) line up with the program's.
PLATFORM_API void mark(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform::debug

// Formats its arguments only when the channel is on.
#define VISTREL_MARK(...)                                                                          \
    do {                                                                                           \
        if (::platform::debug::enabled("timeline")) {                                              \
            ::platform::debug::mark(__VA_ARGS__);                                                  \
        }                                                                                          \
    } while (0)

#define VISTREL_DEBUG(channel, ...)                                                                \
    do {                                                                                           \
        if (::platform::debug::enabled(channel)) {                                                 \
            ::platform::debug::print(channel, __VA_ARGS__);                                        \
        }                                                                                          \
    } while (0)
