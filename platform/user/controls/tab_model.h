// What a tab control holds: its tabs, the selection, and where the tabs lie.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/user.h"

namespace platform::controls {

struct Tab {
    std::string text;
    LPARAM param = 0;
};

class TabModel {
  public:
    int count() const { return static_cast<int>(tabs_.size()); }
    int selection() const { return selected_; }
    const Tab* tab(int index) const;
    Tab* tab(int index);

    // Inserts before `index` (at the end when past it); the first tab becomes the selection.
    // Answers the new tab's index, or -1 for a negative index.
    int insert(int index, Tab tab);
    bool erase(int index);
    void clear();
    // Answers the previous selection, or -1 (and nothing changes) for an index out of range.
    int select(int index);

  private:
    std::vector<Tab> tabs_;
    int selected_ = -1;
};

// Tabs stand in one row along the top; a tab is as wide as its text plus a margin.
using TextWidth = std::function<int(const std::string&)>;
inline constexpr int kTabRowHeight = 20;
RECT tabRect(const TabModel& model, int index, const TextWidth& width);
// The tab under a point, or -1.
int tabAt(const TabModel& model, POINT point, const TextWidth& width);
// The page area below the tabs for a control of the given window rectangle, or (larger) the
// control's rectangle for a page area.
RECT adjustTabRect(const RECT& rect, bool larger);

} // namespace platform::controls
