// Input as the display delivers it, injected by tests: the mouse at screen coordinates and the
// keyboard by virtual-key code. The window manager routes each event as the system would: mouse
// events to the capture window or to the window under the point (visible, enabled, not answering
// HTTRANSPARENT), keys to the focus window of the active window's thread. Each event is queued
// for the receiving thread and becomes its message when that thread reads its queue, so inject
// first and then run the message loop (or inject from another thread while it runs).
#pragma once

#include "win/user.h"

namespace platform::input {

enum class Button { Left, Right, Middle };

// Modifier keys held around a key press.
enum Modifiers : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// Each answers whether a window of this process took the event (false: it fell on no window).
PLATFORM_API bool mouseMove(int x, int y);
PLATFORM_API bool mouseButton(Button button, bool down);
// A move to the point, then the button down and up.
PLATFORM_API bool click(int x, int y, Button button = Button::Left);
// Wheel turns go to the window under the pointer (the capture window while there is one), over
// no window of this process to the focus window; delta in WHEEL_DELTA steps (120 = one notch
// away).
PLATFORM_API bool mouseWheel(int delta);
PLATFORM_API bool keyDown(UINT virtualKey);
PLATFORM_API bool keyUp(UINT virtualKey);
// The modifiers down, the key down and up, the modifiers up again.
PLATFORM_API bool pressKey(UINT virtualKey, unsigned modifiers = None);

// What the display does when the person closes a top-level window through the desktop (the
// window manager's close button): WM_SYSCOMMAND with SC_CLOSE posted to the window.
PLATFORM_API bool requestClose(HWND window);
// A choice in a window's system menu, as the menu posts it: WM_SYSCOMMAND with the item's
// command. False when the window has no such enabled item.
PLATFORM_API bool chooseSystemMenuItem(HWND window, UINT command);

// Where the pointer is, in screen coordinates.
PLATFORM_API POINT cursor();
// Lets every key go and forgets clicks, so one test's input does not leak into the next.
PLATFORM_API void reset();

} // namespace platform::input
