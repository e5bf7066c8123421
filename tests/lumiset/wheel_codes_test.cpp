// The wheel's code tables against a panel that records what it is asked to do: the order of a
// radio move, which button decides a walk, and the items the wheel may choose.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panel/turnix_codes.h"
#include "resources/resource_ids.h"
#include "support/fresh_root.h"

namespace {

// Reads come from answering, sliders and mode; each action is appended to done as text, so a test
// can compare the whole sequence in order.
class RecordingPanel final : public CTurnixPanel {
  public:
    std::set<int> answering;
    std::map<int, int> sliders;
    int mode = 0;
    std::vector<std::string> done;

    // operator[] inserts 0 for an id not set, so such a slider reads 0. Set positions are only
    // recorded, never stored back.
    int SliderPosition(int id) override { return sliders[id]; }
    void SetSliderPosition(int id, int position) override {
        done.push_back("slider " + std::to_string(id) + " " + std::to_string(position));
    }
    // A button answers only if its id is in answering; the tests use this to say which button is
    // selected or focused.
    bool ButtonAnswers(int id) override { return answering.count(id) != 0; }
    void SetButtonSelected(int id, bool selected) override {
        done.push_back((selected ? "select " : "clear ") + std::to_string(id));
    }
    void FocusControl(int id) override { done.push_back("focus " + std::to_string(id)); }
    void StoreMode(TurnixGroup group, int value) override {
        done.push_back("store " + std::to_string(static_cast<int>(group)) + " " +
                       std::to_string(value));
    }
    // Every group reads the same mode.
    int ReadMode(TurnixGroup) override { return mode; }
    void ShowPage(int page) override { done.push_back("page " + std::to_string(page)); }
    void SelectItem(int item) override { done.push_back("item " + std::to_string(item)); }
    void ShowItemHint(unsigned number) override {
        done.push_back("hint " + std::to_string(number));
    }
    void RunCommand(TurnixCommand command) override {
        done.push_back("command " + std::to_string(static_cast<int>(command)));
    }
};

using CodeTableTest = testsupport::PlatformTest;

// The expected order is: select the new button, focus it, clear the old one, then store group 1
// (item 6 minus 5) with value 2. The focus item stays 6.
TEST_F(CodeTableTest, AMoveSelectsAndFocusesTheNewButtonBeforeClearingTheOldAndStoring) {
    RecordingPanel panel;
    panel.answering = {IDC_WB_INDOOR};
    int item = 6;
    RunTurnixCode(panel, item, kTurnixCodeUp, 0);
    EXPECT_EQ(panel.done,
              (std::vector<std::string>{"select 1045", "focus 1045", "clear 1043", "store 1 2"}));
    EXPECT_EQ(item, 6);
}

TEST_F(CodeTableTest, TheFirstButtonOfTheLineThatAnswersDecides) {
    RecordingPanel panel;
    // Outdoor is selected while Auto holds the focus: Auto is asked first.
    panel.answering = {IDC_WB_OUTDOOR, IDC_WB_AUTO};
    int item = 6;
    RunTurnixCode(panel, item, kTurnixCodeUp, 0);
    ASSERT_FALSE(panel.done.empty());
    // "store 1 1" is the Auto-to-Indoor step in the table below, so Auto's answer decided, not
    // Outdoor's.
    EXPECT_EQ(panel.done.back(), "store 1 1");
}

// Each group's line, walked from every button in both directions.
TEST_F(CodeTableTest, EachGroupWalksItsLineAndStopsAtTheEnds) {
    struct Case {
        int item;
        std::uint32_t code;
        int from;
        int to; // 0: no move
        int value;
    };
    const Case cases[] = {
        {5, 1, IDC_EXP_AUTO, IDC_EXP_100, 1},
        {5, 1, IDC_EXP_100, IDC_EXP_HOLD, 3},
        {5, 1, IDC_EXP_HOLD, 0, 0},
        {5, 1, IDC_EXP_MANUAL, 0, 0},
        {5, 2, IDC_EXP_HOLD, IDC_EXP_100, 1},
        {5, 2, IDC_EXP_100, IDC_EXP_AUTO, 0},
        {5, 2, IDC_EXP_AUTO, 0, 0},
        {5, 2, IDC_EXP_MANUAL, 0, 0},
        {6, 1, IDC_WB_AUTO, IDC_WB_INDOOR, 1},
        {6, 1, IDC_WB_INDOOR, IDC_WB_OUTDOOR, 2},
        {6, 1, IDC_WB_OUTDOOR, IDC_WB_HOLD, 3},
        {6, 1, IDC_WB_HOLD, 0, 0},
        {6, 2, IDC_WB_HOLD, IDC_WB_OUTDOOR, 2},
        {6, 2, IDC_WB_OUTDOOR, IDC_WB_INDOOR, 1},
        {6, 2, IDC_WB_INDOOR, IDC_WB_AUTO, 0},
        {6, 2, IDC_WB_AUTO, 0, 0},
        {7, 1, IDC_PM_FRAME, IDC_PM_INTERPOLATED, 3},
        {7, 1, IDC_PM_INTERPOLATED, IDC_PM_FIELD, 0},
        {7, 1, IDC_PM_FIELD, 0, 0},
        {7, 2, IDC_PM_FIELD, IDC_PM_INTERPOLATED, 3},
        {7, 2, IDC_PM_INTERPOLATED, IDC_PM_FRAME, 2},
        {7, 2, IDC_PM_FRAME, 0, 0},
        // Another group's button, or an item without a group, moves nothing.
        {7, 1, IDC_WB_AUTO, 0, 0},
        {3, 1, IDC_WB_AUTO, 0, 0},
    };
    // A fresh panel for each case keeps done limited to that case. The stored group is item − 5,
    // so items 5, 6 and 7 are groups 0, 1 and 2. Code 1 walks one way and code 2 the other. A
    // button at the end or outside the line, such as IDC_EXP_MANUAL, must record nothing.
    for (const Case& c : cases) {
        RecordingPanel panel;
        panel.answering = {c.from};
        int item = c.item;
        RunTurnixCode(panel, item, c.code, 1);
        std::vector<std::string> expected;
        if (c.to != 0) {
            expected = {"select " + std::to_string(c.to), "focus " + std::to_string(c.to),
                        "clear " + std::to_string(c.from),
                        "store " + std::to_string(c.item - 5) + " " + std::to_string(c.value)};
        }
        EXPECT_EQ(panel.done, expected)
            << "item " << c.item << " code " << c.code << " from " << c.from;
    }
}

TEST_F(CodeTableTest, APressOnTheItemListShowsAHintOrRunsACommand) {
    // One expected action for each of the 12 items, listed in item order.
    const std::vector<std::string> expected[kTurnixItemCount] = {
        {"hint 104"}, {"command 3"}, {"command 2"}, {"command 1"}, {"command 0"}, {"hint 111"},
        {"hint 110"}, {"hint 109"},  {"hint 108"},  {"hint 107"},  {"hint 106"},  {"hint 105"},
    };
    for (int chosen = 0; chosen < kTurnixItemCount; ++chosen) {
        RecordingPanel panel;
        int item = 7;
        RunTurnixCode(panel, item, kTurnixCodePress, static_cast<std::uint32_t>(chosen));
        // A press moves the focus item to the chosen one whatever it was before, here 7.
        EXPECT_EQ(item, chosen);
        EXPECT_EQ(panel.done, expected[chosen]) << chosen;
    }
}

// Starting from item 9, data naming item 12 or higher leaves the item and the panel untouched.
// 0x1000C still names 12 in its low bits and is refused like plain 12.
TEST_F(CodeTableTest, ChoicesBeyondTheListKeepTheItemAndDoNothing) {
    struct Case {
        std::uint32_t code;
        std::uint32_t data;
        int item; // the focus item afterwards
    };
    const Case cases[] = {
        {kTurnixCodePress, 12, 9},
        {kTurnixCodePress, 0xFFFF, 9},
        {kTurnixCodeMove, 12, 9},
        {kTurnixCodeMove, 0xFFFFFFFF, 9},
        {kTurnixCodePress, 0x1000C, 9},
        // A high bit besides bit 16: the item is taken, the action is not.
        {kTurnixCodePress, 0x20005, 5},
    };
    for (const Case& c : cases) {
        RecordingPanel panel;
        int item = 9;
        RunTurnixCode(panel, item, c.code, c.data);
        EXPECT_EQ(item, c.item) << std::hex << c.code << " " << c.data;
        EXPECT_TRUE(panel.done.empty()) << std::hex << c.code << " " << c.data;
    }
}

// The data is a signed 32-bit step. Colour at 20 with Up and 0xFFFFFFFE (−2) gives 18. Down with
// 0xFFFFFFFF (−1) reads 20 again, since nothing is stored back, and gives 21. Contrast at 5 with
// Down 7 gives −2, with no clamp. Items 9 and 11 choose the colour and contrast sliders.
TEST_F(CodeTableTest, ASliderStepIsA32BitWordAndFollowsTheItemsSlider) {
    RecordingPanel panel;
    panel.sliders = {{IDC_SLIDER_COLOR, 20}, {IDC_SLIDER_CONTRAST, 5}};
    int item = 9;
    RunTurnixCode(panel, item, kTurnixCodeUp, 0xFFFFFFFE);
    RunTurnixCode(panel, item, kTurnixCodeDown, 0xFFFFFFFF);
    item = 11;
    RunTurnixCode(panel, item, kTurnixCodeDown, 7);
    EXPECT_EQ(panel.done,
              (std::vector<std::string>{"slider 1036 18", "slider 1036 21", "slider 1034 -2"}));
}

} // namespace
