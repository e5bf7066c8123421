// An input event waiting in the receiving thread's queue. It is routed to a thread when it
// arrives, and turned into its message (hit test, capture, activation, focus) only when that
// thread reads it, as the system does, so that what the earlier messages changed counts.
#pragma once

#include <array>
#include <memory>

#include "display/backend.h"

namespace platform::user {

// Per virtual key: 0x80 while down, 0x01 toggled by each press.
using KeyboardState = std::array<BYTE, 256>;

struct QueuedInput {
    display::InputEvent event;
    DWORD time = 0;
    // The keys as they were when the event happened; the thread's GetKeyState takes them on
    // when it takes the message.
    std::shared_ptr<const KeyboardState> keys;
    bool repeat = false; // a key down while it was already down
    // How often it was passed on to another thread because it fell on that thread's window.
    int hops = 0;
    // Set once the receiving thread has made the message (kept when only peeked at).
    bool cooked = false;
    MSG message{};
};

} // namespace platform::user
