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

} // namespace platform::debug

// Formats its arguments only when the channel is on.
#define VISTREL_DEBUG(channel, ...)                                                                \
    do {                                                                                           \
        if (::platform::debug::enabled(channel)) {                                                 \
            ::platform::debug::print(channel, __VA_ARGS__);                                        \
        }                                                                                          \
    } while (0)
