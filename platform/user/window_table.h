// The process's windows by handle. Handle values fit in 32 bits and are not reused soon, so a
// message meant for a destroyed window never reaches a new one.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "user/window.h"

namespace platform::user {

class WindowTable {
  public:
    // Gives the window its handle and makes it visible to the handle's users.
    HWND insert(const std::shared_ptr<Window>& window);
    std::shared_ptr<Window> find(HWND handle) const;
    void remove(HWND handle);
    // Direct children of a window, or the top-level windows for null.
    std::vector<std::shared_ptr<Window>> childrenOf(HWND parent) const;
    // The window and everything below it.
    std::vector<HWND> familyOf(HWND window) const;
    std::vector<std::shared_ptr<Window>> ownedBy(DWORD threadId) const;

  private:
    // The one place where window handle values are chosen.
    HWND allocateHandle();

    mutable std::mutex mutex_;
    std::map<std::uintptr_t, std::shared_ptr<Window>> windows_;
    std::uintptr_t next_ = 0;
};

WindowTable& windows();

} // namespace platform::user
