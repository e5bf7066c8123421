#include "status_model.h"

#include <algorithm>

namespace turnix {
namespace {

constexpr const char* kLaunchCaption = "Turnix";
constexpr const char* kLaunchText = "Ready";

// The next enabled entry one step up (-1) or down (+1) from `from`, going round a ring and
// stopping at the ends otherwise; nothing when there is none.
std::optional<std::size_t> step(const List& list, std::size_t from, int direction) {
    const auto count = static_cast<long>(list.entries.size());
    long at = static_cast<long>(from);
    for (long tried = 0; tried < count; ++tried) {
        at += direction;
        if (at < 0 || at >= count) {
            if (!list.ring) {
                return std::nullopt;
            }
            at = (at + count) % count;
        }
        if (list.entries[static_cast<std::size_t>(at)].enabled) {
            return static_cast<std::size_t>(at);
        }
    }
    return std::nullopt;
}

} // namespace

void StatusModel::showList(List list) {
    list_ = std::move(list);
    view_ = View::List;
}

void StatusModel::showHint(Hint hint) {
    hint_ = std::move(hint);
    view_ = View::Hint;
}

void StatusModel::setShiftList(List list) {
    shiftList_ = std::move(list);
}

bool StatusModel::setCurrent(std::size_t item) {
    if (!list_ || item >= list_->entries.size()) {
        return false;
    }
    list_->current = item;
    return true;
}

bool StatusModel::setShiftCurrent(std::size_t item) {
    if (!shiftList_ || item >= shiftList_->entries.size()) {
        return false;
    }
    shiftList_->current = item;
    return true;
}

void StatusModel::moveToLaunchState() {
    *this = StatusModel{};
}

bool StatusModel::setShifted(bool shifted) {
    const bool before = this->shifted();
    shifted_ = shifted;
    return before != this->shifted();
}

List* StatusModel::shownList() {
    if (shifted()) {
        return &*shiftList_;
    }
    return view_ == View::List && list_ ? &*list_ : nullptr;
}

const List* StatusModel::shownList() const {
    return const_cast<StatusModel*>(this)->shownList();
}

std::string StatusModel::caption() const {
    if (const List* list = shownList()) {
        return list->caption;
    }
    return view_ == View::Hint ? hint_.name : kLaunchCaption;
}

std::vector<Line> StatusModel::lines() const {
    std::vector<Line> lines;
    if (const List* list = shownList()) {
        for (std::size_t i = 0; i < list->entries.size(); ++i) {
            const Entry& entry = list->entries[i];
            lines.push_back(
                Line{Line::Kind::Entry, entry.text, i, entry.enabled, i == list->current});
        }
    } else if (view_ == View::Hint) {
        if (!hint_.detail.empty()) {
            lines.push_back(Line{Line::Kind::Text, hint_.detail});
        }
        lines.push_back(Line{Line::Kind::Up, hint_.up});
        lines.push_back(Line{Line::Kind::Confirm, hint_.confirm});
        lines.push_back(Line{Line::Kind::Down, hint_.down});
    } else {
        lines.push_back(Line{Line::Kind::Text, kLaunchText});
    }
    return lines;
}

std::vector<Line> StatusModel::linesOfEveryView() const {
    StatusModel each = *this;
    std::vector<Line> all;
    auto add = [&] {
        auto shown = each.lines();
        all.insert(all.end(), shown.begin(), shown.end());
    };
    each.shifted_ = false;
    add();
    if (shiftList_) {
        each.shifted_ = true;
        add();
        each.shifted_ = false;
    }
    if (view_ != View::List && list_) {
        each.view_ = View::List;
        add();
    }
    if (view_ != View::Hint && view_ != View::Launch) {
        each.view_ = View::Hint;
        add();
    }
    return all;
}

std::size_t StatusModel::mostLines() const {
    StatusModel each = *this;
    each.shifted_ = false;
    std::size_t most = each.lines().size();
    if (shiftList_) {
        most = std::max(most, shiftList_->entries.size());
    }
    if (list_) {
        most = std::max(most, list_->entries.size());
    }
    if (view_ != View::Launch) {
        each.view_ = View::Hint;
        most = std::max(most, each.lines().size());
    }
    return most;
}

std::vector<std::string> StatusModel::captionsOfEveryView() const {
    std::vector<std::string> captions{caption()};
    if (list_) {
        captions.push_back(list_->caption);
    }
    if (shiftList_) {
        captions.push_back(shiftList_->caption);
    }
    if (view_ == View::Hint) {
        captions.push_back(hint_.name);
    }
    return captions;
}

std::vector<Code> StatusModel::turn(int notches) {
    if (notches == 0 || view_ == View::Launch) {
        return {};
    }
    if (List* list = shownList()) {
        const int direction = notches > 0 ? -1 : 1;
        std::size_t at = list->current;
        for (int n = notches > 0 ? notches : -notches; n > 0; --n) {
            const auto next = step(*list, at, direction);
            if (!next) {
                break;
            }
            at = *next;
        }
        if (at == list->current) {
            return {};
        }
        list->current = at;
        return {Code{kTurnixCodeMove, listBit() | static_cast<DWORD>(at)}};
    }
    if (view_ == View::Hint) {
        return {notches > 0 ? Code{kTurnixCodeUp, static_cast<DWORD>(notches)}
                            : Code{kTurnixCodeDown, static_cast<DWORD>(-notches)}};
    }
    return {};
}

std::vector<Code> StatusModel::press() {
    if (view_ == View::Launch) {
        return {};
    }
    if (const List* list = shownList()) {
        if (!list->entries[list->current].enabled) {
            return {};
        }
        return {Code{kTurnixCodePress, listBit() | static_cast<DWORD>(list->current)}};
    }
    if (view_ == View::Hint) {
        return {Code{kTurnixCodeConfirm, 0}};
    }
    return {};
}

std::vector<Code> StatusModel::choose(std::size_t line) {
    const auto shown = lines();
    if (view_ == View::Launch || line >= shown.size()) {
        return {};
    }
    const Line& chosen = shown[line];
    switch (chosen.kind) {
    case Line::Kind::Entry: {
        if (!chosen.enabled) {
            return {};
        }
        List* list = shownList();
        std::vector<Code> codes;
        if (list->current != chosen.entry) {
            list->current = chosen.entry;
            codes.push_back(Code{kTurnixCodeMove, listBit() | static_cast<DWORD>(chosen.entry)});
        }
        auto pressed = press();
        codes.insert(codes.end(), pressed.begin(), pressed.end());
        return codes;
    }
    case Line::Kind::Up:
        return turn(1);
    case Line::Kind::Down:
        return turn(-1);
    default:
        return press();
    }
}

} // namespace turnix
