// Menus as data: items with flags, command ids and texts. The system menu of a window is one
// of them, made on first request with the items its style allows; the frame shows it once
// drawing comes, and a choice from it reaches the window as WM_SYSCOMMAND.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win/user.h"

namespace platform::user {

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0; // the command, or the submenu of an MF_POPUP item
    std::string text;
};

class Menus {
  public:
    HMENU create(bool popup);
    bool destroy(HMENU menu);
    bool append(HMENU menu, UINT flags, UINT_PTR id, const char* text);
    std::optional<std::vector<MenuItem>> items(HMENU menu) const;
    // Changes an item found by command or by position; answers its old flags.
    std::optional<UINT> changeFlags(HMENU menu, UINT item, UINT by, UINT set, UINT clear);

  private:
    mutable std::mutex mutex_;
    std::map<std::uintptr_t, std::vector<MenuItem>> menus_;
    std::uintptr_t next_ = 0;
};

Menus& menus();

// The items of a window's system menu as the style gives them.
HMENU makeSystemMenu(DWORD style);

} // namespace platform::user
