// The paint cycle. Each window keeps an update region (the bounding rectangle of what was
// invalidated, which is all the later drawing needs); a window with something to paint is
// marked in its thread's queue, and the queue hands out WM_PAINT for it only when no posted
// message or input is waiting, again and again until BeginPaint (or a validation) empties it.
// Hidden windows have nothing to paint; showing a window invalidates it and its children.
#pragma once

#include <optional>

#include "user/message_queue.h"
#include "user/window.h"

namespace platform::user {

// Which children an invalidation or validation reaches: all of them, none, or (by default)
// all unless the window clips its children.
enum class Children { All, None, Default };
Children childrenRule(UINT redrawFlags);

// With the window manager's lock held. Rectangles are in the window's client coordinates,
// null meaning the whole client area.
void invalidate(Window& window, const RECT* rect, bool erase, Children children);
void validate(Window& window, const RECT* rect, Children children);
// After a visibility change: the window and its descendants, shown ones marked as needing a
// full paint, hidden ones with nothing left to paint.
void visibilityChanged(Window& window, bool shown);
// Marks or unmarks the window in its queue after its update state changed.
void syncPaint(Window& window);

// The window of this queue to send WM_PAINT next (parents before their children), if any.
std::optional<HWND> nextToPaint(MessageQueue& queue, const MessageFilter& filter);
// Paints the window (and its children by the rule) at once: WM_PAINT sent to each that has
// something to paint, or with eraseOnly only the pending WM_ERASEBKGND.
void updateNow(HWND window, Children children, bool eraseOnly);

} // namespace platform::user
