// What the status window shows and what the wheel's input means in each view, without the
// window: turning, pressing and choosing a line answer the codes to send to the connected
// window.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "descriptors.h"

namespace turnix {

struct Code {
    DWORD code;
    DWORD data;
    bool operator==(const Code&) const = default;
};

// Launch: no program's content; the wheel sends nothing. List and Hint: the program's item
// list or hint. The shifted state shows the program's second list over either.
enum class View { Launch, List, Hint };

// One line of the status window below its caption, top to bottom.
struct Line {
    enum class Kind { Entry, Up, Confirm, Down, Text };
    Kind kind = Kind::Text;
    std::string text;
    std::size_t entry = 0; // Kind::Entry: the entry's index
    bool enabled = true;
    bool current = false;
};

class StatusModel {
  public:
    void showList(List list);
    void showHint(Hint hint);
    void setShiftList(List list);
    // False for an item beyond the list or with no list handed over.
    bool setCurrent(std::size_t item);
    bool setShiftCurrent(std::size_t item);
    void moveToLaunchState();
    // Answers whether what is shown changed.
    bool setShifted(bool shifted);

    View view() const { return view_; }
    // The shifted state counts only while there is a second list to show.
    bool shifted() const { return shifted_ && shiftList_.has_value(); }
    std::size_t current() const { return list_ ? list_->current : 0; }
    std::size_t shiftCurrent() const { return shiftList_ ? shiftList_->current : 0; }

    std::string caption() const;
    std::vector<Line> lines() const;
    // What any view of the current content shows, so that the window can hold each of them
    // without changing its size under the pointer when the view changes.
    std::size_t mostLines() const;
    std::vector<Line> linesOfEveryView() const;
    std::vector<std::string> captionsOfEveryView() const;

    // Notches away from the person (positive) move up a list and send the hint's "+".
    std::vector<Code> turn(int notches);
    std::vector<Code> press();
    // A click on a line: an entry becomes current and is pressed; the hint's lines act as
    // turning up or down by one notch or pressing; other lines press the wheel.
    std::vector<Code> choose(std::size_t line);

  private:
    List* shownList();
    const List* shownList() const;
    DWORD listBit() const { return shifted() ? kTurnixShiftedList : 0; }

    View view_ = View::Launch;
    bool shifted_ = false;
    std::optional<List> list_;
    std::optional<List> shiftList_;
    Hint hint_;
};

} // namespace turnix
