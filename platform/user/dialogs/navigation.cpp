#include "user/dialogs/navigation.h"

#include "win/user.h"

namespace platform::dialogs {
namespace {

bool reachable(const ControlFlags& control) {
    return control.visible && control.enabled;
}

// Index `steps` places away from `from` in a ring of `size`.
std::size_t around(std::size_t from, std::size_t steps, std::size_t size, bool previous) {
    return previous ? (from + size - steps % size) % size : (from + steps) % size;
}

} // namespace

std::optional<std::size_t> nextTabStop(const Controls& controls, std::optional<std::size_t> from,
                                       bool previous) {
    const std::size_t size = controls.size();
    if (size == 0) {
        return std::nullopt;
    }
    // Without a start, begin just outside the ring so that the first step lands on an end.
    const std::size_t start = from ? *from : (previous ? 0 : size - 1);
    for (std::size_t step = 1; step <= size; ++step) {
        const std::size_t i = around(start, step, size, previous);
        if (reachable(controls[i]) && (controls[i].style & WS_TABSTOP) != 0) {
            return i;
        }
    }
    return from;
}

std::vector<std::size_t> groupOf(const Controls& controls, std::size_t index) {
    std::size_t first = index;
    while (first > 0 && (controls[first].style & WS_GROUP) == 0) {
        --first;
    }
    std::vector<std::size_t> group{first};
    for (std::size_t i = first + 1; i < controls.size() && (controls[i].style & WS_GROUP) == 0;
         ++i) {
        group.push_back(i);
    }
    return group;
}

std::size_t nextInGroup(const Controls& controls, std::size_t from, bool previous) {
    const auto group = groupOf(controls, from);
    std::size_t at = 0;
    while (group[at] != from) {
        ++at;
    }
    for (std::size_t step = 1; step < group.size(); ++step) {
        const std::size_t i = group[around(at, step, group.size(), previous)];
        if (reachable(controls[i])) {
            return i;
        }
    }
    return from;
}

} // namespace platform::dialogs
