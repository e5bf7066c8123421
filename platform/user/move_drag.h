// Moving a top-level window by dragging its caption. The press starts the move (SC_MOVE from
// the default window procedure) and takes the capture; from then on the pointer's moves place
// the window and the left button's release ends the move, without becoming messages. The move
// is a state of the input router rather than a loop of its own, so the thread's message loop
// and injected input go on as they do for any other press.
#pragma once

#include "user/queued_input.h"
#include "win/user.h"

namespace platform::user {

// False when the window is no top-level window, is minimized or maximized, or the left button
// is no longer down as of the message being handled.
bool beginMoveDrag(HWND window, POINT pointer);
// Moving by the keyboard (Move in the system menu): the window manager's own keyboard move
// when there is one; otherwise the arrows move the window, Enter or a click keeps the place and
// Esc puts the window back. Runs until then.
void keyboardMove(HWND window);
// On the receiving thread, with no lock held: true when the input belonged to a move and was
// used up by it.
bool takeMoveDragInput(const QueuedInput& input);

} // namespace platform::user
