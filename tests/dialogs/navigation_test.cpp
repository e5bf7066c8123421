// The dialog manager's walks: tab stops around the dialog, moves within a group.
#include <gtest/gtest.h>

#include "user/dialogs/navigation.h"
#include "win/user.h"

namespace {

using namespace platform::dialogs;

constexpr DWORD kStop = WS_TABSTOP;
constexpr DWORD kGroup = WS_GROUP;

ControlFlags shown(DWORD style) {
    return ControlFlags{style, true, true};
}
ControlFlags hidden(DWORD style) {
    return ControlFlags{style, false, true};
}
ControlFlags disabled(DWORD style) {
    return ControlFlags{style, true, false};
}

TEST(TabWalk, VisitsVisibleEnabledTabStopsInOrderAndWraps) {
    const Controls controls{shown(kStop),          shown(0),    hidden(kStop), disabled(kStop),
                            shown(kStop | kGroup), shown(kStop)};
    std::vector<std::size_t> forward;
    std::optional<std::size_t> at;
    for (int i = 0; i < 4; ++i) {
        at = nextTabStop(controls, at, false);
        forward.push_back(*at);
    }
    EXPECT_EQ(forward, (std::vector<std::size_t>{0, 4, 5, 0}));

    std::vector<std::size_t> backward;
    at.reset();
    for (int i = 0; i < 4; ++i) {
        at = nextTabStop(controls, at, true);
        backward.push_back(*at);
    }
    EXPECT_EQ(backward, (std::vector<std::size_t>{5, 4, 0, 5}));
}

TEST(TabWalk, StaysPutWithOneStopAndAnswersNoneWithout) {
    const Controls one{shown(0), shown(kStop), shown(0)};
    EXPECT_EQ(nextTabStop(one, 1, false), 1u);
    EXPECT_EQ(nextTabStop(one, 0, true), 1u);
    const Controls none{shown(0), hidden(kStop)};
    EXPECT_EQ(nextTabStop(none, std::nullopt, false), std::nullopt);
    EXPECT_EQ(nextTabStop(none, 0, false), 0u);
    EXPECT_EQ(nextTabStop(Controls{}, std::nullopt, false), std::nullopt);
}

TEST(GroupWalk, AGroupRunsFromItsGroupControlToTheNext) {
    const Controls controls{shown(0),  shown(0),      shown(kGroup), shown(0),
                            hidden(0), shown(kGroup), shown(0)};
    EXPECT_EQ(groupOf(controls, 1), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(groupOf(controls, 3), (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_EQ(groupOf(controls, 2), (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_EQ(groupOf(controls, 6), (std::vector<std::size_t>{5, 6}));
}

TEST(GroupWalk, ArrowsMoveWithinTheGroupSkippingHiddenAndDisabledAndWrap) {
    // A radio group of four with one hidden and one disabled member, then another group.
    const Controls controls{shown(kGroup | kStop), hidden(0), shown(0),
                            disabled(0),           shown(0),  shown(kGroup | kStop)};
    EXPECT_EQ(nextInGroup(controls, 0, false), 2u);
    EXPECT_EQ(nextInGroup(controls, 2, false), 4u);
    EXPECT_EQ(nextInGroup(controls, 4, false), 0u); // wraps, never into the next group
    EXPECT_EQ(nextInGroup(controls, 0, true), 4u);
    EXPECT_EQ(nextInGroup(controls, 4, true), 2u);
    // A group of one has nowhere to go.
    EXPECT_EQ(nextInGroup(controls, 5, false), 5u);
}

} // namespace
