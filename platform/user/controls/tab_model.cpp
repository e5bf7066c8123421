#include "user/controls/tab_model.h"

#include <algorithm>

namespace platform::controls {
namespace {

constexpr int kRowInset = 2;    // the row starts this far from the control's left edge
constexpr int kTextMargin = 12; // added to the text's width
constexpr int kFrame = 2;       // the page area's frame

} // namespace

const Tab* TabModel::tab(int index) const {
    return index >= 0 && index < count() ? &tabs_[static_cast<std::size_t>(index)] : nullptr;
}

Tab* TabModel::tab(int index) {
    return index >= 0 && index < count() ? &tabs_[static_cast<std::size_t>(index)] : nullptr;
}

int TabModel::insert(int index, Tab tab) {
    if (index < 0) {
        return -1;
    }
    index = std::min(index, count());
    tabs_.insert(tabs_.begin() + index, std::move(tab));
    if (selected_ < 0) {
        selected_ = 0;
    } else if (index <= selected_) {
        ++selected_;
    }
    return index;
}

bool TabModel::erase(int index) {
    if (tab(index) == nullptr) {
        return false;
    }
    tabs_.erase(tabs_.begin() + index);
    if (index == selected_) {
        selected_ = -1;
    } else if (index < selected_) {
        --selected_;
    }
    return true;
}

void TabModel::clear() {
    tabs_.clear();
    selected_ = -1;
}

int TabModel::select(int index) {
    if (tab(index) == nullptr) {
        return -1;
    }
    const int previous = selected_;
    selected_ = index;
    return previous;
}

RECT tabRect(const TabModel& model, int index, const TextWidth& width) {
    int left = kRowInset;
    for (int i = 0; i < index; ++i) {
        left += width(model.tab(i)->text) + kTextMargin;
    }
    const Tab* tab = model.tab(index);
    const int right = left + (tab != nullptr ? width(tab->text) + kTextMargin : 0);
    return RECT{left, 0, right, kTabRowHeight};
}

int tabAt(const TabModel& model, POINT point, const TextWidth& width) {
    for (int i = 0; i < model.count(); ++i) {
        const RECT rect = tabRect(model, i, width);
        if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
            point.y < rect.bottom) {
            return i;
        }
    }
    return -1;
}

RECT adjustTabRect(const RECT& rect, bool larger) {
    const int sign = larger ? -1 : 1;
    return RECT{rect.left + sign * kFrame, rect.top + sign * (kTabRowHeight + kFrame),
                rect.right - sign * kFrame, rect.bottom - sign * kFrame};
}

} // namespace platform::controls
