// Input from the display to messages. An event is routed to a thread when it arrives: the
// mouse to the thread of the capture window or of the window under the point, the keyboard to
// the thread of the foreground window. The receiving thread turns it into its message when it
// reads its queue: hit testing with WM_NCHITTEST (HTTRANSPARENT passes to the window below,
// a disabled child passes to its parent, a disabled top-level window takes nothing), capture,
// click activation (WM_MOUSEACTIVATE, then WM_ACTIVATE with WA_CLICKACTIVE), double clicks for
// classes that ask, keys to the focus window (WM_SYSKEY... with Alt, or to the active window
// when nothing has the focus).
#pragma once

#include <optional>

#include "user/queued_input.h"

namespace platform::user {

// On the receiving thread, with no lock held. None when the event went to another thread or
// fell on nothing.
std::optional<MSG> cook(QueuedInput& input);
// The thread has taken (or dropped) an input: GetKeyState, GetMessagePos and GetMessageTime
// answer as of it from now on.
void inputTaken(const QueuedInput& input);

// A key's scan code and whether it is an extended key, for key messages' lParam.
UINT scanCode(UINT virtualKey, bool& extended);

} // namespace platform::user
