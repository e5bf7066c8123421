// The driver's request decoder: one device I/O control request, as control code and input
// bytes, applied to the camera and the notification queues, with the reply bytes it answers.
// A request that is malformed in any way is refused before anything changes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "camera_registers.h"
#include "notifications.h"
#include "win/windef.h" // the error numbers only: the model makes no platform calls

namespace glimmercam {

// Faults injected by tests that act on well-formed requests.
struct RequestFaults {
    unsigned busyReads = 0;    // register and direction reads that answer 255
    unsigned writeReplies = 0; // register writes answered with writeReply and not taken
    std::uint8_t writeReply = 0;
};

struct RequestContext {
    std::uint32_t now = 0;   // tick count, milliseconds
    std::uint64_t owner = 0; // the open file the request came through
    // Looks up an event handle of the calling process and takes a reference; null if it is not
    // an event.
    std::function<EventRef(std::uint32_t handle)> referenceEvent;
};

// A refused request answers the caller's last error: ERROR_INVALID_FUNCTION for an unknown
// control code or command, ERROR_INVALID_HANDLE for what is not an event handle,
// ERROR_NOT_ENOUGH_MEMORY for a full notification table, ERROR_GEN_FAILURE for an injected device
// failure, ERROR_INVALID_PARAMETER for sizes, register, window or kind, ERROR_NO_MORE_ITEMS when
// no notification is pending.
struct Outcome {
    std::uint32_t error = 0;    // 0: done
    std::uint32_t returned = 0; // bytes written to the output
};

Outcome handleRequest(Camera& camera, Notifications& notifications, RequestFaults& faults,
                      const RequestContext& context, std::uint32_t code,
                      std::span<const std::uint8_t> input, std::span<std::uint8_t> output);

} // namespace glimmercam
