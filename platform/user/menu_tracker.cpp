#include "user/menu_tracker.h"

#include <cctype>

namespace platform::user {

std::vector<MenuLine> menuLines(const std::vector<MenuItem>& items) {
    std::vector<MenuLine> lines;
    for (const MenuItem& item : items) {
        MenuLine line;
        line.separator = (item.flags & MF_SEPARATOR) != 0;
        line.enabled = !line.separator && (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
        line.command = static_cast<UINT>(item.id);
        const std::size_t tab = item.text.find('\t');
        const std::string text = item.text.substr(0, tab);
        if (tab != std::string::npos) {
            line.accelerator = item.text.substr(tab + 1);
        }
        // "&&" is a literal ampersand; the first single one marks the mnemonic.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '&' && i + 1 < text.size()) {
                ++i;
                if (text[i] != '&' && line.mnemonic == 0) {
                    line.mnemonic =
                        static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                }
            }
            line.label += text[i];
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

MenuTracker::MenuTracker(std::vector<MenuLine> lines, bool fromKeyboard)
    : lines_(std::move(lines)) {
    if (fromKeyboard) {
        step(1);
    }
}

bool MenuTracker::selectable(std::size_t line) const {
    return line < lines_.size() && !lines_[line].separator;
}

// To the next (or previous) line that can be selected, round the end of the menu.
void MenuTracker::step(int direction) {
    const std::size_t count = lines_.size();
    if (count == 0) {
        return;
    }
    std::size_t at = selected_ ? *selected_ : (direction > 0 ? count - 1 : 0);
    for (std::size_t tried = 0; tried < count; ++tried) {
        at = (at + count + static_cast<std::size_t>(direction)) % count;
        if (selectable(at)) {
            selected_ = at;
            return;
        }
    }
}

void MenuTracker::choose(std::size_t line) {
    if (line < lines_.size() && lines_[line].enabled) {
        state_ = State::Chosen;
        chosen_ = lines_[line].command;
    }
}

bool MenuTracker::key(UINT virtualKey) {
    switch (virtualKey) {
    case VK_UP:
        step(-1);
        return true;
    case VK_DOWN:
        step(1);
        return true;
    case VK_HOME:
        selected_.reset();
        step(1);
        return true;
    case VK_END:
        selected_.reset();
        step(-1);
        return true;
    case VK_RETURN:
        if (selected_) {
            choose(*selected_);
        }
        return true;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
        state_ = State::Cancelled;
        return true;
    default:
        break;
    }
    const bool letter =
        (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
    if (!letter) {
        return false;
    }
    // One item with the letter is chosen at once; several take turns being selected.
    std::vector<std::size_t> matching;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].separator && lines_[i].mnemonic == static_cast<char>(virtualKey)) {
            matching.push_back(i);
        }
    }
    if (matching.size() == 1) {
        selected_ = matching.front();
        choose(matching.front());
    } else if (!matching.empty()) {
        std::size_t next = matching.front();
        for (std::size_t candidate : matching) {
            if (selected_ && candidate > *selected_) {
                next = candidate;
                break;
            }
        }
        selected_ = next;
    }
    return true;
}

void MenuTracker::pointerAt(std::optional<std::size_t> line) {
    if (line && selectable(*line)) {
        selected_ = line;
        hovered_ = true;
    } else {
        selected_.reset();
    }
}

void MenuTracker::buttonDown(bool inside, std::optional<std::size_t> line) {
    if (!inside) {
        state_ = State::Cancelled;
        return;
    }
    pressedInside_ = true;
    pointerAt(line);
}

void MenuTracker::buttonUp(std::optional<std::size_t> line) {
    // The release of the press that opened the menu chooses nothing unless the pointer went
    // over the items first.
    if (!line || !selectable(*line) || (!pressedInside_ && !hovered_)) {
        return;
    }
    choose(*line);
}

} // namespace platform::user
