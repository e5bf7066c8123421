// The trackbar's numbers: range, clamping, page sizes, keys and the places of its parts.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "user/controls/trackbar_model.h"
#include "win/commctrl.h"

namespace {

using platform::controls::TrackbarModel;

TEST(TrackbarModel, StartsAtZeroToAHundredWithLineOneAndPageTwenty) {
    TrackbarModel model;
    EXPECT_EQ(model.minimum(), 0);
    EXPECT_EQ(model.maximum(), 100);
    EXPECT_EQ(model.position(), 0);
    EXPECT_EQ(model.lineSize(), 1);
    EXPECT_EQ(model.pageSize(), 20);
}

TEST(TrackbarModel, PositionsAreClampedIntoTheRange) {
    TrackbarModel model;
    model.setRange(0, 63);
    EXPECT_TRUE(model.setPosition(200));
    EXPECT_EQ(model.position(), 63);
    EXPECT_FALSE(model.setPosition(63));
    EXPECT_TRUE(model.setPosition(-5));
    EXPECT_EQ(model.position(), 0);

    // Narrowing the range pulls the position in.
    model.setPosition(40);
    EXPECT_TRUE(model.setMaximum(30));
    EXPECT_EQ(model.position(), 30);
    model.setPosition(10);
    EXPECT_TRUE(model.setMinimum(20));
    EXPECT_EQ(model.position(), 20);
    EXPECT_FALSE(model.setRange(0, 100));
}

TEST(TrackbarModel, WithItsEndsCrossedTheRangeIsKeptAndThePositionGoesToTheMinimum) {
    // Windows keeps a minimum above the maximum as given and puts the position at the minimum
    // when a range change crosses the ends; a position set into such a range does the same.
    struct Case {
        const char* what;
        std::function<void(TrackbarModel&)> change;
        int minimum;
        int maximum;
        int position;
    };
    const Case cases[] = {
        {"the maximum below the minimum", [](TrackbarModel& m) { m.setMaximum(10); }, 20, 10, 20},
        {"the minimum above the maximum", [](TrackbarModel& m) { m.setMinimum(70); }, 70, 50, 70},
        {"both ends at once", [](TrackbarModel& m) { m.setRange(40, 10); }, 40, 10, 40},
        {"a position above both ends",
         [](TrackbarModel& m) {
             m.setRange(40, 10);
             m.setPosition(100);
         },
         40, 10, 40},
        {"a position below both ends",
         [](TrackbarModel& m) {
             m.setRange(40, 10);
             m.setPosition(-5);
         },
         40, 10, 40},
    };
    for (const auto& c : cases) {
        TrackbarModel model;
        model.setRange(20, 50);
        model.setPosition(30);
        c.change(model);
        EXPECT_EQ(model.minimum(), c.minimum) << c.what;
        EXPECT_EQ(model.maximum(), c.maximum) << c.what;
        EXPECT_EQ(model.position(), c.position) << c.what;
    }
}

TEST(TrackbarModel, TickMarksStandAtBothEndsAndEveryFrequencyStepBetween) {
    EXPECT_EQ(TrackbarModel{}.ticFrequency(), 1);
    struct Case {
        int minimum;
        int maximum;
        int frequency;
        std::vector<int> values;
    };
    const Case cases[] = {
        {0, 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 10, 2, {0, 2, 4, 6, 8, 10}},
        {0, 10, 5, {0, 5, 10}},
        {0, 10, 15, {0, 10}}, // a step beyond the range leaves the ends
        {0, 10, 0, {0, 10}},
        {0, 10, -3, {0, 10}},
        {1, 6, 1, {1, 2, 3, 4, 5, 6}},
        {0, 63, 20, {0, 20, 40, 60, 63}},
        {5, 5, 1, {}},  // an empty range has nothing to mark
        {10, 0, 1, {}}, // nor has one with its ends crossed
    };
    for (const auto& c : cases) {
        TrackbarModel model;
        model.setRange(c.minimum, c.maximum);
        model.setTicFrequency(c.frequency);
        EXPECT_EQ(model.ticValues(), c.values)
            << c.minimum << " to " << c.maximum << " every " << c.frequency;
    }
}

TEST(TrackbarModel, TheDefaultPageFollowsTheRangeUntilAPageIsSet) {
    TrackbarModel model;
    model.setRange(0, 63);
    EXPECT_EQ(model.pageSize(), 12);
    model.setRange(0, 5);
    EXPECT_EQ(model.pageSize(), 1);
    model.setRange(0, 3); // a fifth of 3 would be no step at all
    EXPECT_EQ(model.pageSize(), 1);

    model.setRange(0, 63);
    EXPECT_EQ(model.setPageSize(4), 12);
    model.setRange(0, 100);
    EXPECT_EQ(model.pageSize(), 4);

    EXPECT_EQ(model.setPageSize(-1), 4);
    EXPECT_EQ(model.pageSize(), 20);
    model.setRange(10, 60);
    EXPECT_EQ(model.pageSize(), 10);

    EXPECT_EQ(model.setLineSize(3), 1);
    EXPECT_EQ(model.lineSize(), 3);
}

TEST(TrackbarModel, KeysStepByLineAndPageAndJumpToTheEnds) {
    TrackbarModel model;
    model.setRange(0, 63);
    model.setPosition(30);
    struct Case {
        UINT key;
        int code;
        int position;
    };
    const Case cases[] = {
        {VK_LEFT, TB_LINEUP, 29},   {VK_UP, TB_LINEUP, 29},    {VK_RIGHT, TB_LINEDOWN, 31},
        {VK_DOWN, TB_LINEDOWN, 31}, {VK_PRIOR, TB_PAGEUP, 18}, {VK_NEXT, TB_PAGEDOWN, 42},
        {VK_HOME, TB_TOP, 0},       {VK_END, TB_BOTTOM, 63},
    };
    for (const auto& c : cases) {
        const auto step = model.stepFor(c.key);
        ASSERT_TRUE(step) << c.key;
        EXPECT_EQ(step->code, c.code) << c.key;
        EXPECT_EQ(step->position, c.position) << c.key;
    }
    EXPECT_FALSE(model.stepFor(VK_TAB));
    EXPECT_FALSE(model.stepFor(VK_SPACE));

    // At a limit the step leads nowhere new.
    model.setPosition(63);
    EXPECT_EQ(model.stepFor(VK_NEXT)->position, 63);
    model.setPosition(5);
    EXPECT_EQ(model.stepFor(VK_PRIOR)->position, 0);
}

TEST(TrackbarLayout, TheThumbFollowsThePositionAndClicksFindItAgain) {
    TrackbarModel model;
    model.setRange(0, 63);
    const RECT client{0, 0, 173, 18};
    int previousLeft = -1;
    for (int position : {0, 1, 31, 62, 63}) {
        model.setPosition(position);
        const auto layout = platform::controls::layOut(model, client, false);
        EXPECT_GT(layout.thumb.left, previousLeft);
        previousLeft = layout.thumb.left;
        const POINT centre{(layout.thumb.left + layout.thumb.right) / 2,
                           (layout.thumb.top + layout.thumb.bottom) / 2};
        EXPECT_TRUE(platform::controls::contains(layout.thumb, centre));
        EXPECT_EQ(platform::controls::positionAt(model, client, false, centre), position);
    }
    // Beyond the channel's ends the position stays in the range.
    EXPECT_EQ(platform::controls::positionAt(model, client, false, POINT{-50, 9}), 0);
    EXPECT_EQ(platform::controls::positionAt(model, client, false, POINT{500, 9}), 63);
}

} // namespace
