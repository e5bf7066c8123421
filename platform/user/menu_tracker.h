// What a pop-up menu does with the keyboard and the mouse while it is open, apart from any
// window: which item is selected, and whether the person chose a command or closed the menu.
// Disabled items can be selected but not chosen; separators can be neither.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "user/menus.h"
#include "win/user.h"

namespace platform::user {

struct MenuLine {
    std::string label;       // as shown: no accelerator, no mnemonic marker
    std::string accelerator; // what followed a tab in the item's text
    UINT command = 0;
    bool separator = false;
    bool enabled = true;
    char mnemonic = 0; // upper case, or 0
};

// The lines of a menu's items: "&Close\tAlt+F4" becomes "Close" with "Alt+F4", mnemonic 'C'.
std::vector<MenuLine> menuLines(const std::vector<MenuItem>& items);

class MenuTracker {
  public:
    enum class State { Open, Chosen, Cancelled };

    // Opened from the keyboard, the first item that can be selected starts selected.
    MenuTracker(std::vector<MenuLine> lines, bool fromKeyboard);

    // Keys by virtual-key code: arrows, Home, End, Enter, Esc, Alt, F10 and mnemonic letters.
    // False when the key means nothing to the menu.
    bool key(UINT virtualKey);
    // The pointer over a line (none: outside the menu or on its border).
    void pointerAt(std::optional<std::size_t> line);
    // A button pressed or released; `inside` says whether the pointer is over the menu.
    void buttonDown(bool inside, std::optional<std::size_t> line);
    void buttonUp(std::optional<std::size_t> line);
    // The menu lost the mouse or its owner went away.
    void cancel() { state_ = State::Cancelled; }

    State state() const { return state_; }
    UINT chosen() const { return chosen_; }
    std::optional<std::size_t> selected() const { return selected_; }
    const std::vector<MenuLine>& lines() const { return lines_; }

  private:
    bool selectable(std::size_t line) const;
    void step(int direction);
    void choose(std::size_t line);

    std::vector<MenuLine> lines_;
    std::optional<std::size_t> selected_;
    State state_ = State::Open;
    UINT chosen_ = 0;
    bool pressedInside_ = false;
    bool hovered_ = false;
};

} // namespace platform::user
