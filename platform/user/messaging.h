// Delivery of messages to window procedures, shared by the window and message calls.
#pragma once

#include <memory>

#include "user/message_queue.h"
#include "user/window.h"

namespace platform::user {

// A live window, or null with last error 1400.
std::shared_ptr<Window> findWindow(HWND handle);

// Runs the procedure on the window's own thread: directly when that is the caller, else
// through the owner's queue while the caller keeps handling sends to its own thread.
LRESULT sendMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs every send waiting in the calling thread's queue and answers each sender.
void handleSentMessages(MessageQueue& queue);

} // namespace platform::user
