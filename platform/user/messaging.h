// Delivery of messages to window procedures, shared by the window and message calls.
#pragma once

#include <functional>
#include <memory>

#include "user/message_queue.h"
#include "user/window.h"

namespace platform::user {

// A live window, or null with last error 1400.
std::shared_ptr<Window> findWindow(HWND handle);

// Runs the procedure on the window's own thread: directly when that is the caller, else
// through the owner's queue while the caller keeps handling sends to its own thread.
LRESULT sendMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
// The same by handle; 0 for a window that is gone.
LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs work on the window's thread, as a send would run its procedure there.
LRESULT runOnThread(Window& window, const std::function<LRESULT()>& work);

// Runs every send waiting in the calling thread's queue and answers each sender.
void handleSentMessages(MessageQueue& queue);

} // namespace platform::user
