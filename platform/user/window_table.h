// The process's windows by handle, and the tree they form. One recursive lock guards the table,
// the tree and every window's state; it is never held while a window procedure runs or a
// message is sent, so a procedure may call back into the window manager freely.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "user/window.h"

namespace platform::user {

class WindowTable {
  public:
    std::unique_lock<std::recursive_mutex> lock() const {
        return std::unique_lock<std::recursive_mutex>(mutex_);
    }

    // Gives the window a handle unique among the processes of the root and links it into the
    // tree: a child at the bottom of its siblings, a top-level window at the top.
    HWND insert(const std::shared_ptr<Window>& window);
    std::shared_ptr<Window> find(HWND handle) const;
    // Unlinks the window from the tree and the table (its children stay in the table until
    // they are removed themselves).
    void remove(HWND handle);

    // Direct children in Z order (top first), or the top-level windows for null.
    std::vector<std::shared_ptr<Window>> childrenOf(HWND parent) const;
    // The window and everything below it, parents before their children.
    std::vector<HWND> familyOf(HWND window) const;
    std::vector<std::shared_ptr<Window>> ownedBy(DWORD threadId) const;

    // With the lock held: the window or null, and the sibling list it lives in.
    Window* get(HWND handle) const;
    std::vector<HWND>& siblingsOf(const Window& window);
    const std::vector<HWND>& topLevels() const { return topLevels_; }
    // Moves the window within its siblings: HWND_TOP, HWND_BOTTOM or after a sibling.
    void restack(Window& window, HWND insertAfter);
    // Moves the window under another parent (null: top level), at the top of its new siblings.
    void reparent(Window& window, HWND newParent);

  private:
    void unlink(Window& window);

    mutable std::recursive_mutex mutex_;
    // Hashed: every picture drawn looks up the windows around its own.
    std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows_;
    std::vector<HWND> topLevels_;
};

WindowTable& windows();

} // namespace platform::user
